/*
 * Gives a form its Qt window: it loads the description that its class name picks from the Qt
 * resources, and turns the window's close request into Close().
 */
#include "platform/forms/form.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QFile>

#include <cctype>

#include "platform/forms/application.h"
#include "platform/forms/form_loader.h"
#include "platform/forms/window_hints.h"

namespace forms {

TForm::TForm() : QWidget(nullptr, Qt::Window) {}

void TForm::LoadDescription() {
  std::string resource = ClassName();
  for (char& c : resource) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  QFile file(QString::fromStdString(":/forms/" + resource));
  if (!file.open(QIODevice::ReadOnly)) throw FormError(resource + ": no form description resource");
  LoadForm(*this, resource, file.readAll().toStdString());
}

void TForm::Close() {
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    hide();
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  // An accepted event would let Qt hide the window itself; ignoring it leaves the outcome to
  // Close().
  event->ignore();
  Close();
}

void TForm::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, as on restoring a minimised window; the
  // hints are for the program's own showing.
  if (!event->spontaneous()) {
    TellWindowManagerWhatItAllows(*this);
    KeepEmptyTitleEmpty(*this);
  }
  QWidget::showEvent(event);
}

}  // namespace forms
