#include "platform/forms/qt/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/forms/box_text.h"
#include "platform/forms/qt/application.h"
#include "platform/forms/qt/desktop.h"
#include "platform/forms/qt/modal.h"
#include "platform/forms/qt/window_policy.h"
#include "platform/runtime/text/charset.h"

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
QLabel* StopIcon(QDialog& box, double density) {
  auto* icon = new QLabel(&box);
  icon->setObjectName("Icon");
  icon->setAccessibleName("Chyba");
  const int size = static_cast<int>(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) * density / 96);
  icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  return icon;
}

// The dismiss-only system box: Ctrl+C and Ctrl+Insert copy what it says.
class SystemBox : public QDialog {
 public:
  explicit SystemBox(QString text)
      : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), text_(std::move(text)) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const bool copy = e->matches(QKeySequence::Copy) ||
                      (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ControlModifier);
    if (!copy) return QDialog::keyPressEvent(e);
    QGuiApplication::clipboard()->setText(BoxAsText(windowTitle(), text_, "OK"));
    e->accept();
  }

 private:
  QString text_;
};

// A box follows the screen's density and the user's scale, but never past an
// inch half as tall as the screen: at an absurd density (QT_FONT_DPI=500000)
// its font and icon would fit no screen, nor the largest window a system draws.
double Dpi(const QScreen& screen) { return std::round(screen.logicalDotsPerInchY()); }  // as a widget has it
double BoxDensity(const QScreen& screen) {
  return std::min(Dpi(screen) * UserScaleFactor(), std::max(96.0, screen.availableGeometry().height() / 2.0));
}

// The box's font at that density: the toolkit's own where the density is not
// capped, else the same font that many pixels high.
QFont BoxFont(const QScreen& screen, double density) {
  QFont font = QApplication::font("QMessageBox");
  const double uncapped = Dpi(screen) * UserScaleFactor();
  if (density >= uncapped) return font;
  if (font.pointSizeF() > 0) {  // in points already grown by the user's scale
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() / UserScaleFactor() * density / 72))));
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * density / uncapped))));
  }
  return font;
}

// The tallest a box's text may be: the rest of the screen holds the button,
// the margins and the window manager's frame.
int TallestText(const QRect& screen) { return screen.height() * 3 / 4; }

// Wrapped at `width` as the box's label wraps it: its height in pixels.
int WrappedHeight(const QString& text, const QFontMetrics& metrics, int width) {
  const QString broken = BreakOverlongWords(text, metrics, width);
  return metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, broken).height();
}

}  // namespace

QString BoxAsText(const QString& caption, const QString& text, const QString& button) {
  const std::string buttonText = button.toStdString();
  return QString::fromStdString(
      BoxClipboardText(caption.toStdString(), text.toStdString(), {buttonText}, "\n"));  // lines end in LF on X
}

QString FitOnScreen(const QString& text, const QFontMetrics& metrics, int width, int height) {
  if (WrappedHeight(text, metrics, width) <= height) return text;
  // Keep the end whole (it says what is wrong) and as much of the beginning as fits.
  constexpr qsizetype kTail = 40;
  const QChar kEllipsis(0x2026);
  const qsizetype tail = std::min<qsizetype>(kTail, text.size());
  // No more than the narrowest character could fill: bounds the search's work.
  const int narrowest = std::max(1, metrics.horizontalAdvance(QLatin1Char('i')) / 2);
  qsizetype low = 0;
  qsizetype high = std::min<qsizetype>(text.size() - tail,
                                       qsizetype{height / std::max(1, metrics.lineSpacing()) + 1} * (width / narrowest + 1));
  while (low < high) {  // the longest beginning that still fits
    const qsizetype mid = (low + high + 1) / 2;
    if (WrappedHeight(text.left(mid) + kEllipsis + text.right(tail), metrics, width) <= height) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return text.left(low) + kEllipsis + text.right(tail);
}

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

void ShowBox(const QString& fullText, BoxIcon icon) {
  QWidget* mainWindow = Application ? Application->MainForm() : nullptr;
  const QScreen& boxScreen = *(mainWindow != nullptr ? mainWindow->screen() : QGuiApplication::primaryScreen());
  const QRect screen = boxScreen.availableGeometry();
  const int wrapWidth = screen.width() / 2;
  const double density = BoxDensity(boxScreen);
  const QFont font = BoxFont(boxScreen, density);
  const QFontMetrics metrics(font);
  // The whole message, wrapped at words; cut (visibly) only where it cannot fit on the screen.
  const QString text = FitOnScreen(fullText, metrics, wrapWidth, TallestText(screen));

  SystemBox box(text);
  box.setObjectName(icon == BoxIcon::Stop ? "ErrorBox" : "MessageBox");
  box.setWindowTitle(TitleText());

  auto* label = new QLabel(&box);
  label->setObjectName("Message");
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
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
  if (font != QApplication::font("QMessageBox")) ok->setFont(font);  // at a capped density
  ok->setDefault(true);  // Enter; Esc and the close box reject, which dismisses too
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

  auto* message = new QHBoxLayout;
  if (icon == BoxIcon::Stop) {
    message->addWidget(StopIcon(box, density), 0, Qt::AlignTop);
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
  ok->setFocus(Qt::OtherFocusReason);
  // The box belongs to the main window as a window only: the main window's
  // controls are disabled meanwhile, the box is not.
  HoldBox(box, mainWindow, screen);
  ExecModal(box, mainWindow);
}

void ShowMessage(const runtime::Cp1250String& text) {
  ShowBox(QString::fromStdString(runtime::Cp1250ToUtf8(text)), BoxIcon::None);
}

}  // namespace forms
