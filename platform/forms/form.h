#pragma once
// Forms: top-level windows built from a form description.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"

namespace forms {

class TForm;

// What a form class publishes for its description to bind to: its control
// fields, found by name and class, and its event handlers, found by name.
struct PublishedField {
  std::string name;
  std::string className;
  std::function<void(TForm&, QWidget*)> assign;
};
struct PublishedMethod {
  std::string name;
  std::function<void(TForm&, TObject* sender)> call;
};
struct PublishedTable {
  std::vector<PublishedField> fields;
  std::vector<PublishedMethod> methods;
};

// Binds a control field of form class F: PublishedField(&TForm1::Edit1, "Edit1").
template <class F, class Control>
PublishedField Field(Control* F::*member, std::string name, std::string className) {
  return {std::move(name), std::move(className),
          [member](TForm& form, QWidget* control) { static_cast<F&>(form).*member = static_cast<Control*>(control); }};
}
// Binds an event handler of form class F.
template <class F>
PublishedMethod Method(void (F::*method)(TObject*), std::string name) {
  return {std::move(name), [method](TForm& form, TObject* sender) { (static_cast<F&>(form).*method)(sender); }};
}

class TForm : public QWidget {
 public:
  TForm();

  // The class name, whose upper-case form names the description resource.
  virtual std::string ClassName() const = 0;
  virtual const PublishedTable& Published() const = 0;

  // Loads the description resource ":/forms/<CLASSNAME>" into this form.
  void LoadDescription();

  // Closes the form: the main form ends the application (and stays visible
  // until the loop has ended); any other form is hidden.
  void Close();

 protected:
  // The window manager's close command goes through Close().
  void closeEvent(QCloseEvent* event) override;
  // Before the window is mapped, the window manager learns what it allows.
  void showEvent(QShowEvent* event) override;
  // A form the user can neither move nor resize (frameless, of fixed size)
  // goes back to its place and size whatever a window manager does to it:
  // some move, maximise or fill the screen with it despite every hint.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool Immovable() const;
  void KeepPlace();

  std::optional<QPoint> placed_;  // where it was shown
};

}  // namespace forms
