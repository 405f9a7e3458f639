#include "platform/forms/qt/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>

#include <cctype>

#include "platform/forms/embedded.h"
#include "platform/forms/qt/application.h"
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

void TForm::LoadDescription() {
  std::string resource = ClassName();
  for (char& c : resource) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto text = FindEmbedded(resource);
  if (!text) throw FormError(resource + ": no form description resource");
  LoadForm(*this, resource, *text);
}

void TForm::Close() {
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    hide();
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  Close();
}

}  // namespace forms
