#include "platform/forms/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/modal.h"
#include "platform/runtime/charset.h"

namespace forms {

void ShowMessage(const runtime::Cp1250String& text) {
  QDialog box(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  box.setObjectName("MessageBox");
  box.setWindowTitle(Application ? Application->Title() : QString());

  auto* label = new QLabel(QString::fromStdString(runtime::Cp1250ToUtf8(text)), &box);
  label->setObjectName("Message");
  label->setTextFormat(Qt::PlainText);
  label->setFont(QApplication::font("QMessageBox"));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setWordWrap(true);
  // As wide as the longest line, but no wider than half the screen: beyond that it wraps at words.
  const QRect screen = box.screen()->availableGeometry();
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : label->text().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  label->setFixedWidth(std::min(widest + 1, screen.width() / 2));
  label->setTextInteractionFlags(Qt::NoTextInteraction);

  auto* ok = new QPushButton("OK", &box);
  ok->setDefault(true);  // Enter; Esc and the close box reject, which dismisses too
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(label);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  box.ensurePolished();  // style and fonts as shown, so that the size is final
  layout->activate();
  box.move(screen.center() - box.rect().center());
  ok->setFocus(Qt::OtherFocusReason);
  ExecModal(box, Application ? Application->MainForm() : nullptr);
}

}  // namespace forms
