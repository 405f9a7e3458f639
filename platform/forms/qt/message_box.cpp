#include "platform/forms/qt/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "platform/forms/qt/application.h"
#include "platform/forms/qt/modal.h"
#include "platform/forms/qt/window_hints.h"
#include "platform/runtime/charset.h"

namespace forms {
namespace {

constexpr QChar kBreak(0x200B);  // zero-width space

QString BreakEverywhere(const QString& word) {
  QString broken;
  broken.reserve(word.size() * 2);
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
  qsizetype start = 0;
  for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
    if (start > 0) broken += kBreak;
    broken += QStringView(word).mid(start, end - start);
    start = end;
  }
  return broken;
}

// The stop icon at the size the style gives it, grown with the screen's density.
QLabel* StopIcon(QDialog& box) {
  auto* icon = new QLabel(&box);
  icon->setObjectName("Icon");
  icon->setAccessibleName("Chyba");
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) * box.logicalDpiY() / 96;
  icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  return icon;
}

}  // namespace

QString BreakOverlongWords(const QString& text, const QFontMetrics& metrics, int width) {
  QString result;
  result.reserve(text.size());
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    const QString word = text.mid(start, end - start);
    result += metrics.horizontalAdvance(word) > width ? BreakEverywhere(word) : word;
    if (end < text.size()) result += text[end];
    start = end + 1;
  }
  return result;
}

void ShowBox(const QString& text, BoxIcon icon) {
  QWidget* mainWindow = Application ? Application->MainForm() : nullptr;
  QDialog box(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  box.setObjectName(icon == BoxIcon::Stop ? "ErrorBox" : "MessageBox");
  box.setWindowTitle(Application ? Application->Title() : QString());

  const QRect screen = box.screen()->availableGeometry();
  const int wrapWidth = screen.width() / 2;
  auto* label = new QLabel(&box);
  label->setObjectName("Message");
  label->setTextFormat(Qt::PlainText);
  label->setFont(QApplication::font("QMessageBox"));
  const QFontMetrics metrics(label->font());
  label->setText(BreakOverlongWords(text, metrics, wrapWidth));
  label->setAccessibleName(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setWordWrap(true);
  // As wide as the longest line, but no wider than half the screen: beyond that it wraps at words.
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  label->setFixedWidth(std::min(widest + 1, wrapWidth));
  label->setTextInteractionFlags(Qt::NoTextInteraction);

  auto* ok = new QPushButton("OK", &box);
  ok->setDefault(true);  // Enter; Esc and the close box reject, which dismisses too
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

  auto* message = new QHBoxLayout;
  if (icon == BoxIcon::Stop) {
    message->addWidget(StopIcon(box), 0, Qt::AlignTop);
    message->addSpacing(box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &box));
  }
  message->addWidget(label);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(message);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  box.ensurePolished();  // style and fonts as shown, so that the size is final
  layout->activate();
  box.move(screen.center() - box.rect().center());
  ok->setFocus(Qt::OtherFocusReason);
  // On Wayland a window without a parent floats apart: there the box belongs to
  // the main window (as a window only: its controls are disabled meanwhile, the box is not).
  if (mainWindow != nullptr && mainWindow->windowHandle() != nullptr &&
      QGuiApplication::platformName().startsWith("wayland")) {
    box.winId();
    box.windowHandle()->setTransientParent(mainWindow->windowHandle());
  }
  box.winId();
  KeepEmptyTitleEmpty(box);
  ExecModal(box, mainWindow);
}

void ShowMessage(const runtime::Cp1250String& text) {
  ShowBox(QString::fromStdString(runtime::Cp1250ToUtf8(text)), BoxIcon::None);
}

}  // namespace forms
