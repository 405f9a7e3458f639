#pragma once
// Forms: top-level windows built from a form description.
#include <QWidget>

#include <string>

#include "platform/forms/form_core.h"
#include "platform/forms/qt/controls.h"

namespace forms {

class TForm : public QWidget, public FormCore {
 public:
  TForm();

  void Build(const detail::CheckedForm& checked) override;
  void HideWindow() override { hide(); }

 protected:
  // The window manager's close command goes through Close().
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace forms
