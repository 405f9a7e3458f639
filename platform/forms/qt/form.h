#pragma once
// Forms: top-level windows built from a form description.
#include <QWidget>

#include <string>

#include "platform/forms/published.h"
#include "platform/forms/qt/controls.h"

namespace forms {

class TForm : public QWidget {
 public:
  TForm();

  // The class name, whose upper-case form names the description resource.
  virtual std::string ClassName() const = 0;
  virtual const PublishedTable& Published() const = 0;

  // Loads the embedded description "<CLASSNAME>" into this form.
  void LoadDescription();

  // Closes the form: the main form ends the application (and stays visible
  // until the loop has ended); any other form is hidden.
  void Close();

 protected:
  // The window manager's close command goes through Close().
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace forms
