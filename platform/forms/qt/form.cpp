#include "platform/forms/qt/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>

#include "platform/forms/qt/form_loader.h"
#include "platform/forms/qt/window_policy.h"

namespace forms {

namespace {
// A form is a window of its own to screen readers (the toolkit presents a
// plain top-level widget as a client area).
QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object) {
  auto* form = dynamic_cast<TForm*>(object);
  return form != nullptr ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}
}  // namespace

TForm::TForm() : QWidget(nullptr, Qt::Window) {
  static const bool installed = (QAccessible::installFactory(FormAccessible), true);
  (void)installed;
  HoldForm(*this);
}

void TForm::Build(const detail::CheckedForm& checked) { BuildForm(*this, checked); }

void TForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  Close();
}

}  // namespace forms
