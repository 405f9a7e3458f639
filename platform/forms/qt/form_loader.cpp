#include "platform/forms/qt/form_loader.h"

#include <QFontMetrics>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/forms/form_check.h"
#include "platform/forms/layout.h"
#include "platform/forms/qt/controls.h"
#include "platform/forms/qt/desktop.h"
#include "platform/forms/qt/font_choice.h"
#include "platform/forms/qt/form.h"
#include "platform/forms/qt/keyboard_policy.h"

namespace forms {
namespace {

using detail::CheckedForm;
using detail::ControlSettings;
using detail::FormSettings;

const std::map<std::string, QPalette::ColorRole>& Colors() {
  // The desktop has no colour of its own for an active title bar; the
  // selection highlight is what marks the active, focused thing, so it stands in.
  static const std::map<std::string, QPalette::ColorRole> colors = {
      {"clActiveCaption", QPalette::Highlight}, {"clHighlight", QPalette::Highlight},
      {"clBtnFace", QPalette::Button},          {"clBtnText", QPalette::ButtonText},
      {"clWindow", QPalette::Base},             {"clWindowText", QPalette::WindowText},
  };
  return colors;
}

// Auto-sized labels record how wide their captions were in the designed font.
std::vector<DesignedText> DesignedTexts(const std::vector<ControlSettings>& controls) {
  std::vector<DesignedText> texts;
  for (const ControlSettings& c : controls)
    if (c.className == "TLabel" && !c.caption.empty()) texts.push_back({QString::fromStdString(c.caption), c.width});
  return texts;
}

// Where the designed face is missing, the installed face with its metrics
// stands in (none where no font is named: the toolkit's own face, at the
// designed size).
QFont MakeFont(const FormSettings& s, const std::vector<ControlSettings>& controls, int dpi) {
  QFont font;
  if (!s.fontName.empty())
    font = StandInFont(QString::fromStdString(s.fontName), std::max(1, std::abs(DesignedFontHeight(s))), s.textHeight,
                       DesignedTexts(controls));
  font.setPixelSize(std::abs(FontHeightFor(s, dpi)));
  const FontStyle style = StyleOf(s);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  font.setStrikeOut(style.strikeOut);
  return font;
}

// A label stands for the entry field right below it: screen readers announce
// the field by the label's text.
void NameFieldsByTheirLabels(const std::vector<std::pair<QWidget*, ControlSettings>>& created) {
  for (const auto& [widget, settings] : created) {
    auto* edit = dynamic_cast<TEdit*>(widget);
    if (edit == nullptr) continue;
    TLabel* nearest = nullptr;
    for (const auto& [other, otherSettings] : created) {
      auto* label = dynamic_cast<TLabel*>(other);
      if (label == nullptr || label->geometry().bottom() > edit->geometry().top()) continue;
      if (label->geometry().right() < edit->geometry().left() || label->geometry().left() > edit->geometry().right()) continue;
      if (nearest == nullptr || label->geometry().bottom() > nearest->geometry().bottom()) nearest = label;
    }
    if (nearest != nullptr) {
      nearest->setBuddy(edit);
      edit->setAccessibleName(nearest->text());
    }
  }
}

int Scaled(int v, int textHeight, int designedTextHeight) { return ScaledToText(v, textHeight, designedTextHeight); }

// The font, and with it the layout, is made smaller where the density (or the
// user's scale) would make the window larger than a window system draws, or
// take it past the screen's edge: the window stands where it is designed and
// must lie on the screen. For the screen the font stays at least as large as
// designed (a form designed larger than the screen is left so). The sizes are
// found by halving, a few fonts measured whatever the density.
void FitFontToScreen(QFont& font, const FormSettings& s, const QWidget& form) {
  if (s.clientWidth <= 0 || s.clientHeight <= 0) return;
  // The window's size with the font at `pixelSize`; none where the font has
  // no usable height (a toolkit's metrics overflow at absurd sizes).
  const auto windowAt = [&](int pixelSize) -> std::optional<QSize> {
    QFont sized = font;
    sized.setPixelSize(pixelSize);
    const int h = QFontMetrics(sized).height();
    if (h <= 0) return std::nullopt;
    return QSize(Scaled(s.clientWidth, h, s.textHeight), Scaled(s.clientHeight, h, s.textHeight));
  };
  const auto drawable = [&](int pixelSize) {
    const std::optional<QSize> size = windowAt(pixelSize);
    return size && size->width() <= kMaxWindowSide && size->height() <= kMaxWindowSide;
  };
  const int largest = LargestFitting(1, font.pixelSize(), drawable);
  int chosen = largest;
  if (const QScreen* screen = form.screen()) {
    const QRect area = screen->geometry();
    const auto onScreen = [&](int pixelSize) {
      const std::optional<QSize> size = windowAt(pixelSize);
      return size && s.left + size->width() <= area.right() + 1 && s.top + size->height() <= area.bottom() + 1;
    };
    chosen = LargestFitting(std::min(std::abs(DesignedFontHeight(s)), largest), largest, onScreen);
  }
  font.setPixelSize(chosen);
}

// The control a description's object makes, with its text.
QWidget* MakeControl(TForm& form, const ControlSettings& c, TObject*& object) {
  const QString text = QString::fromStdString(ShownText(c));
  if (KindOf(c) == ControlKind::Label) {
    auto* label = new TLabel(&form);
    label->setText(text);
    object = label;
    return label;
  }
  if (KindOf(c) == ControlKind::Edit) {
    auto* edit = new TEdit(&form);
    edit->SetWholeText(text);
    object = edit;
    return edit;
  }
  auto* button = new TButton(&form);
  button->setText(text);
  object = button;
  return button;
}

void Build(TForm& form, const std::string& name, const FormSettings& s, const std::vector<ControlSettings>& controls) {
  form.setObjectName(QString::fromStdString(name));
  Qt::WindowFlags flags = Qt::Window;
  if (s.borderStyle == "bsNone") flags |= Qt::FramelessWindowHint;
  if (s.borderStyle == "bsDialog") flags = Qt::Dialog;
  form.setWindowFlags(flags);
  form.setWindowTitle(QString::fromStdString(s.caption));

  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Active, Colors().at(s.color)));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, Colors().at(s.fontColor)));
  form.setPalette(palette);
  form.setAutoFillBackground(true);

  auto* keyboard = new KeyboardPolicy(&form);
  std::vector<std::pair<QWidget*, ControlSettings>> created;
  for (const ControlSettings& c : controls) {
    TObject* object = nullptr;
    QWidget* widget = MakeControl(form, c, object);
    const PublishedMethod* handler = Bind(form, c, *object);
    if (auto* button = dynamic_cast<TButton*>(widget); button != nullptr && handler != nullptr) {
      QObject::connect(button, &QPushButton::clicked, &form, [&form, handler, button] { Click(form, *handler, *button); });
    }
    widget->setObjectName(QString::fromStdString(c.name));
    widget->installEventFilter(keyboard);
    created.emplace_back(widget, c);
  }

  // Designed at s.pixelsPerInch with text s.textHeight high: on another density
  // the font follows it, and the layout follows the font's real height.
  // The user's own scale factor counts as density, once.
  const int dpi = static_cast<int>(std::lround(std::min(form.logicalDpiY() * UserScaleFactor(), 1e6)));
  QFont font = MakeFont(s, controls, dpi);
  FitFontToScreen(font, s, form);
  form.setFont(font);
  const int textHeight = QFontMetrics(font).height();
  for (const auto& [widget, c] : created) {
    widget->setGeometry(Scaled(c.left, textHeight, s.textHeight), Scaled(c.top, textHeight, s.textHeight),
                        Scaled(c.width, textHeight, s.textHeight), Scaled(c.height, textHeight, s.textHeight));
    if (KindOf(c) == ControlKind::Label) widget->adjustSize();  // sizes itself to its text
    if (KindOf(c) == ControlKind::Edit) widget->resize(widget->width(), EntryFieldHeight(textHeight));  // follows its font
  }

  const std::vector<std::size_t> tabbing = TabOrder(controls);
  for (std::size_t i = 1; i < tabbing.size(); ++i)
    QWidget::setTabOrder(created[tabbing[i - 1]].first, created[tabbing[i]].first);
  NameFieldsByTheirLabels(created);

  form.setFixedSize(Scaled(s.clientWidth, textHeight, s.textHeight), Scaled(s.clientHeight, textHeight, s.textHeight));
  form.move(s.left, s.top);  // the position on the screen is not scaled
}

}  // namespace

void BuildForm(TForm& form, const CheckedForm& checked) { Build(form, checked.name, checked.settings, checked.controls); }

}  // namespace forms
