#include "platform/forms/form.h"

#include <QCloseEvent>
#include <QFile>

#include <cctype>

#include "platform/forms/application.h"
#include "platform/forms/form_loader.h"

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
  event->ignore();
  Close();
}

}  // namespace forms
