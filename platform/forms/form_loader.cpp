/*
 * Loads a form from its description text: parses it, checks it against what the form class
 * publishes, then builds the Qt widgets. LoadForm drives the three stages in that order. The
 * parser yields a tree of plain values, the checker turns it into typed settings, and Build works
 * from those settings alone. Description errors are thrown as FormError before Build starts, so a
 * refused description leaves the form without new widgets. The settings point into the form's
 * published table, and click handlers keep such pointers, so that table must outlive the form.
 */
#include "platform/forms/form_loader.h"

#include <QFontMetrics>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/desktop.h"
#include "platform/forms/font_choice.h"
#include "platform/forms/form.h"
#include "platform/forms/keyboard_policy.h"

namespace forms {
namespace {

using Kind = DescriptionValue::Kind;

// The root is at depth 0, so objects may nest 16 levels below it; this also bounds the recursion
// of ParseObject.
constexpr int kMaxNesting = 16;
// Because the parser refuses larger magnitudes, the checker can narrow a parsed integer to int
// without loss.
constexpr long long kMaxCoordinate = 100000;

// Being noreturn, it lets functions such as FindMethod end in a call to it without returning a
// value.
[[noreturn]] void Fail(std::string_view resource, int line, const std::string& what) {
  throw FormError(std::string(resource) + " line " + std::to_string(line) + ": " + what);
}

// ---------------------------------------------------------------- parsing

std::string_view Trim(std::string_view s) {
  // Returns a view into `s`, not a copy. Stripping '\r' here is what makes CRLF files readable.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool IsIdentifier(std::string_view s, bool dotted = false) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.') return false;
  return std::all_of(s.begin(), s.end(), [dotted](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (dotted && c == '.');
  });
}

// Reads the lines in one forward pass; next_ is the cursor shared by the recursive calls, so an
// object can be used for one Parse only.
class Parser {
 public:
  Parser(std::string_view resource, std::string_view text) : resource_(resource) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());  // editors may write one
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
      Fail(resource_, 1, "the description is UTF-16; it must be UTF-8");
    // One entry is stored per line of the file, blank ones included, so that an index plus one is
    // the line number shown in errors.
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view raw = text.substr(start, end - start);
      lines_.push_back(Trim(raw));
      // Taken from the untrimmed line, since Trim has removed the indentation from the stored one.
      indents_.push_back(raw.find_first_not_of(" \t"));
      start = end + 1;
    }
  }

  DescriptionObject Parse() {
    SkipBlank();
    if (next_ >= lines_.size()) Fail(resource_, 1, "the description is empty");
    DescriptionObject root = ParseObject(0);
    SkipBlank();
    if (next_ < lines_.size()) Fail(resource_, LineNumber(), "text after the last 'end'");
    return root;
  }

 private:
  int LineNumber() const { return static_cast<int>(next_) + 1; }

  void SkipBlank() {
    while (next_ < lines_.size() && lines_[next_].empty()) ++next_;
  }

  // Starts with the cursor on the header and returns with it on the line after the matching 'end'.
  // Inner objects are read by recursion, one level deeper.
  DescriptionObject ParseObject(int depth) {
    const int line = LineNumber();
    std::string_view header = lines_[next_++];
    if (header.substr(0, 7) != "object ") Fail(resource_, line, "expected 'object Name: Class'");
    if (depth > kMaxNesting) Fail(resource_, line, "objects nested too deep");
    header.remove_prefix(7);
    const auto colon = header.find(':');
    if (colon == std::string_view::npos) Fail(resource_, line, "expected 'object Name: Class'");
    DescriptionObject object;
    object.name = Trim(header.substr(0, colon));
    object.className = Trim(header.substr(colon + 1));
    object.line = line;
    if (!IsIdentifier(object.name) || !IsIdentifier(object.className))
      Fail(resource_, line, "expected 'object Name: Class'");

    // The cursor has already left the header, hence the -1.
    const std::size_t indent = indents_[next_ - 1];
    std::map<std::string, int, std::less<>> seen;  // property name -> its line
    for (;;) {
      SkipBlank();
      if (next_ >= lines_.size()) {
        // The 'end' that closed an inner object may have been this one's: the
        // object whose 'end' is indented unlike its header is the one that lacks it.
        if (misclosedLine_ != 0) Fail(resource_, misclosedLine_, "object " + misclosedName_ + " has no 'end'");
        Fail(resource_, line, "object " + object.name + " has no 'end'");
      }
      const std::string_view text = lines_[next_];
      if (text == "end") {
        // Inner objects close first, so the first mismatch belongs to the innermost object that
        // took a foreign 'end'. It only serves the message given when the text ends too early; a
        // description with odd indentation but enough 'end' lines loads.
        if (indents_[next_] != indent && misclosedLine_ == 0) {
          misclosedLine_ = line;
          misclosedName_ = object.name;
        }
        ++next_;
        return object;
      }
      if (text.substr(0, 7) == "object ") {
        object.children.push_back(ParseObject(depth + 1));
        continue;
      }
      DescriptionProperty property = ParseProperty(text, LineNumber());
      // The name is compared with its case, so "Left" and "left" are different properties here.
      const auto [earlier, first] = seen.emplace(property.name, property.line);
      if (!first)
        Fail(resource_, property.line,
             property.name + " is set twice (first on line " + std::to_string(earlier->second) + ")");
      object.properties.push_back(std::move(property));
      ++next_;
    }
  }

  DescriptionProperty ParseProperty(std::string_view text, int line) {
    // Later '=' signs stay in the value: Caption = 'a=b' has the name Caption and the value 'a=b'.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) Fail(resource_, line, "expected 'Property = value', 'object' or 'end'");
    DescriptionProperty p;
    p.line = line;
    p.name = Trim(text.substr(0, equals));
    if (!IsIdentifier(p.name, true)) Fail(resource_, line, "'" + p.name + "' is not a property name");
    p.value = ParseValue(Trim(text.substr(equals + 1)), line);
    return p;
  }

  // Tells the kinds apart by the first character: a quote, a bracket, a minus sign or digit, and
  // otherwise an identifier. Words such as True are not interpreted; they stay text until a
  // property is checked.
  DescriptionValue ParseValue(std::string_view v, int line) {
    DescriptionValue value;
    if (v.empty()) Fail(resource_, line, "missing value");
    if (v.front() == '\'') {
      value.kind = Kind::String;
      std::size_t i = 1;
      // Two quotes in a row add one quote and skip the second; a single one ends the string.
      // Running out of characters first means it was not closed on its line.
      for (;; ++i) {
        if (i >= v.size()) Fail(resource_, line, "unterminated string");
        if (v[i] != '\'') {
          value.text += v[i];
        } else if (i + 1 < v.size() && v[i + 1] == '\'') {
          value.text += '\'';
          ++i;
        } else {
          break;
        }
      }
      if (i + 1 != v.size()) Fail(resource_, line, "text after the closing quote");
    } else if (v.front() == '[') {
      value.kind = Kind::Set;
      if (v.back() != ']') Fail(resource_, line, "unterminated set");
      const std::string_view inner = Trim(v.substr(1, v.size() - 2));
      // The bound includes the size so that "[fsBold,]" reaches an empty last item and fails,
      // while the test for an empty `inner` lets "[]" through.
      for (std::size_t start = 0; !inner.empty() && start <= inner.size();) {
        std::size_t comma = inner.find(',', start);
        if (comma == std::string_view::npos) comma = inner.size();
        const std::string_view item = Trim(inner.substr(start, comma - start));
        if (!IsIdentifier(item)) Fail(resource_, line, "a set holds identifiers only");
        value.items.emplace_back(item);
        start = comma + 1;
      }
    } else if (v.front() == '-' || std::isdigit(static_cast<unsigned char>(v.front()))) {
      value.kind = Kind::Integer;
      // Both checks are needed: `ec` reports a number too big for the type or a lone "-", and
      // `end` reveals leftover characters, as in "12px".
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value.integer);
      if (ec != std::errc() || end != v.data() + v.size() || std::llabs(value.integer) > kMaxCoordinate)
        Fail(resource_, line, "'" + std::string(v) + "' is not an integer in range");
    } else if (IsIdentifier(v)) {
      value.kind = Kind::Identifier;
      value.text = v;
    } else {
      Fail(resource_, line, "'" + std::string(v) + "' is not a value");
    }
    return value;
  }

  static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

  std::string_view resource_;
  std::vector<std::string_view> lines_;
  std::vector<std::size_t> indents_;  // of each line, as written
  std::size_t next_ = 0;
  // The first object closed by an 'end' indented unlike its own header.
  int misclosedLine_ = 0;
  std::string misclosedName_;
};

// ---------------------------------------------------------------- checking

struct FormSettings {
  // The initial values hold for properties the description leaves out. The checker takes
  // pixelsPerInch and textHeight only from 1 up, because both are used as divisors.
  int left = 0, top = 0;
  std::string borderStyle = "bsSizeable";
  std::string caption;
  int clientWidth = 0, clientHeight = 0;
  std::string color = "clBtnFace";
  std::string fontName;
  int fontHeight = 0;  // negative: character height in pixels at the designed density
  std::vector<std::string> fontStyle;
  std::string fontColor = "clWindowText";
  int pixelsPerInch = 96;
  int textHeight = 13;
};

// Positions and sizes are in design units until Build scales them. The two pointers are borrowed
// from the published table; null means no handler or no field. A tabOrder of -1 means none was
// given.
struct ControlSettings {
  std::string name, className;
  int left = 0, top = 0, width = 0, height = 0;
  std::string caption, text;
  int tabOrder = -1;
  const PublishedMethod* onClick = nullptr;
  const PublishedField* field = nullptr;
};

// The same map serves the check and the lookup in Build, so a name accepted by Checker::Color is
// found there by at(). The default colours in FormSettings must be keys here for the same reason.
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

// Turns parsed objects into settings or throws; it changes neither the form nor the tree. It keeps
// a view and a reference, so the resource name and the published table must outlive it.
class Checker {
 public:
  Checker(std::string_view resource, const TForm& form) : resource_(resource), published_(form.Published()) {}

  // The names are indexed by the numeric value of Kind, so their order must follow the
  // enumeration.
  void Expect(const DescriptionProperty& p, Kind kind) const {
    static const char* names[] = {"an integer", "a string", "an identifier", "a set"};
    if (p.value.kind != kind)
      Fail(resource_, p.line, p.name + " takes " + names[static_cast<int>(kind)]);
  }
  // With the default minimum, any integer the parser accepts passes; sizes pass 0 and divisors
  // pass 1.
  int Int(const DescriptionProperty& p, long long min = -kMaxCoordinate) const {
    Expect(p, Kind::Integer);
    if (p.value.integer < min) Fail(resource_, p.line, p.name + " must be at least " + std::to_string(min));
    return static_cast<int>(p.value.integer);
  }
  // Compares the exact spelling, so a value that differs only in case is refused.
  std::string OneOf(const DescriptionProperty& p, const std::vector<std::string>& allowed) const {
    Expect(p, Kind::Identifier);
    if (std::find(allowed.begin(), allowed.end(), p.value.text) == allowed.end())
      Fail(resource_, p.line, p.value.text + " is not a value of " + p.name);
    return p.value.text;
  }
  std::string Color(const DescriptionProperty& p) const {
    Expect(p, Kind::Identifier);
    if (!Colors().count(p.value.text)) Fail(resource_, p.line, "unknown colour " + p.value.text);
    return p.value.text;
  }
  std::string String(const DescriptionProperty& p) const {
    Expect(p, Kind::String);
    return p.value.text;
  }
  bool Bool(const DescriptionProperty& p) const { return OneOf(p, {"True", "False"}) == "True"; }

  // Properties may come in any order, and the parser has already refused duplicates, so no setting
  // is overwritten by a later line.
  FormSettings CheckForm(const DescriptionObject& root, const std::string& formClass) const {
    if (root.className != formClass)
      Fail(resource_, root.line, "describes " + root.className + ", not " + formClass);
    FormSettings s;
    // The chain ends in an error, so a new property needs its own branch here. Font.Charset and
    // OldCreateOrder are checked for a valid value, but the value is not kept.
    for (const auto& p : root.properties) {
      if (p.name == "Left") s.left = Int(p);
      else if (p.name == "Top") s.top = Int(p);
      else if (p.name == "BorderStyle") s.borderStyle = OneOf(p, {"bsNone", "bsSingle", "bsSizeable", "bsDialog"});
      else if (p.name == "Caption") s.caption = String(p);
      else if (p.name == "ClientWidth") s.clientWidth = Int(p, 0);
      else if (p.name == "ClientHeight") s.clientHeight = Int(p, 0);
      else if (p.name == "Color") s.color = Color(p);
      else if (p.name == "Font.Name") s.fontName = String(p);
      else if (p.name == "Font.Height") s.fontHeight = Int(p);
      else if (p.name == "Font.Style") s.fontStyle = Styles(p);
      else if (p.name == "Font.Charset") OneOf(p, {"DEFAULT_CHARSET", "ANSI_CHARSET", "EASTEUROPE_CHARSET"});
      else if (p.name == "Font.Color") s.fontColor = Color(p);
      else if (p.name == "PixelsPerInch") s.pixelsPerInch = Int(p, 1);
      else if (p.name == "TextHeight") s.textHeight = Int(p, 1);
      else if (p.name == "OldCreateOrder") Bool(p);
      else Fail(resource_, p.line, root.className + " has no property " + p.name);
    }
    return s;
  }

  // A style listed twice passes and has no further effect, since MakeFont only asks whether it is
  // present.
  std::vector<std::string> Styles(const DescriptionProperty& p) const {
    Expect(p, Kind::Set);
    for (const auto& item : p.value.items) {
      if (item != "fsBold" && item != "fsItalic" && item != "fsUnderline" && item != "fsStrikeOut")
        Fail(resource_, p.line, item + " is not a font style");
    }
    return p.value.items;
  }

  // A class added here also needs a branch in Build, which treats anything but TLabel and TEdit as
  // a button.
  ControlSettings CheckControl(const DescriptionObject& o) const {
    static const std::vector<std::string> classes = {"TLabel", "TEdit", "TButton"};
    if (std::find(classes.begin(), classes.end(), o.className) == classes.end())
      Fail(resource_, o.line, "unknown class " + o.className);
    // Controls sit directly on the form; the error points at the first inner object, not at its
    // parent.
    if (!o.children.empty()) Fail(resource_, o.children.front().line, o.className + " cannot hold controls");
    ControlSettings c;
    c.name = o.name;
    c.className = o.className;
    c.field = FindField(o);
    // These flags tie properties to classes: Caption on a TEdit matches no branch and ends in the
    // "has no property" error.
    const bool label = o.className == "TLabel", edit = o.className == "TEdit", button = o.className == "TButton";
    for (const auto& p : o.properties) {
      if (p.name == "Left") c.left = Int(p);
      else if (p.name == "Top") c.top = Int(p);
      else if (p.name == "Width") c.width = Int(p, 0);
      else if (p.name == "Height") c.height = Int(p, 0);
      else if (p.name == "Caption" && (label || button)) c.caption = String(p);
      else if (p.name == "Text" && edit) c.text = String(p);
      else if (p.name == "TabOrder" && (edit || button)) c.tabOrder = Int(p, 0);
      else if (p.name == "OnClick" && button) c.onClick = FindMethod(p);
      else Fail(resource_, p.line, o.className + " has no property " + p.name);
    }
    return c;
  }

  // Returns the address of the table's own entry, which is later compared by identity. The class
  // is compared here so that assign gets a widget of the class the field declares.
  const PublishedField* FindField(const DescriptionObject& o) const {
    for (const auto& f : published_.fields) {
      if (f.name != o.name) continue;
      if (f.className != o.className) Fail(resource_, o.line, "field " + f.name + " is a " + f.className + ", not a " + o.className);
      return &f;
    }
    return nullptr;  // a control without a field is created all the same
  }

  // Unlike a control without a field, an unknown handler name is an error.
  const PublishedMethod* FindMethod(const DescriptionProperty& p) const {
    Expect(p, Kind::Identifier);
    for (const auto& m : published_.methods)
      if (m.name == p.value.text) return &m;
    Fail(resource_, p.line, "no published handler " + p.value.text);
  }

 private:
  std::string_view resource_;
  const PublishedTable& published_;
};

// ---------------------------------------------------------------- building

// Auto-sized labels record how wide their captions were in the designed font.
std::vector<DesignedText> DesignedTexts(const std::vector<ControlSettings>& controls) {
  // The widths stay in design units, so they belong to the designed font height, not to the scaled
  // one.
  std::vector<DesignedText> texts;
  for (const ControlSettings& c : controls)
    if (c.className == "TLabel" && !c.caption.empty()) texts.push_back({QString::fromStdString(c.caption), c.width});
  return texts;
}

// Without a font name, the application's default font is the starting point. `dpi` is the real
// density, including the user's scale.
QFont MakeFont(const FormSettings& s, const std::vector<ControlSettings>& controls, int dpi) {
  QFont font;
  if (!s.fontName.empty()) {
    // Where the designed face is missing, the installed face with its metrics stands in.
    font = StandInFont(QString::fromStdString(s.fontName), std::max(1, std::abs(s.fontHeight)), s.textHeight,
                       DesignedTexts(controls));
  }
  // The sign is dropped and the size follows the density: a height of -11 designed at 96 gives 11
  // * 144 / 96 = 16.5 at 144, rounded to 17 pixels. A height of 0 leaves the font's own size.
  if (s.fontHeight != 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::abs(s.fontHeight) * dpi / double(s.pixelsPerInch)))));
  }
  const auto has = [&](const char* style) {
    return std::find(s.fontStyle.begin(), s.fontStyle.end(), style) != s.fontStyle.end();
  };
  // Each style is set to true or false, so one that the description does not list is switched off
  // even if the chosen font came with it.
  font.setBold(has("fsBold"));
  font.setItalic(has("fsItalic"));
  font.setUnderline(has("fsUnderline"));
  font.setStrikeOut(has("fsStrikeOut"));
  return font;
}

// A label stands for the entry field right below it: screen readers announce
// the field by the label's text.
void NameFieldsByTheirLabels(const std::vector<std::pair<QWidget*, ControlSettings>>& created) {
  // Reads the widgets' real geometry, so it must run after they have their final places and sizes.
  for (const auto& [widget, settings] : created) {
    auto* edit = dynamic_cast<TEdit*>(widget);
    if (edit == nullptr) continue;
    TLabel* nearest = nullptr;
    for (const auto& [other, otherSettings] : created) {
      auto* label = dynamic_cast<TLabel*>(other);
      // A label counts if it ends no lower than the field's top and the next test finds that they
      // share some horizontal span. There is no limit on the distance.
      if (label == nullptr || label->geometry().bottom() > edit->geometry().top()) continue;
      if (label->geometry().right() < edit->geometry().left() || label->geometry().left() > edit->geometry().right()) continue;
      // The lowest such label wins; on a tie the one created first stays, because the comparison
      // is strict.
      if (nearest == nullptr || label->geometry().bottom() > nearest->geometry().bottom()) nearest = label;
    }
    if (nearest != nullptr) {
      // A label has one buddy. If two fields pick the same label, the later one becomes its buddy,
      // while both get its text as their accessible name.
      nearest->setBuddy(edit);
      edit->setAccessibleName(nearest->text());
    }
  }
}

// Works in double so that the product cannot overflow an int, and rounds to nearest: Scaled(100,
// 16, 13) is 123.08, so 123. The denominator must not be 0.
int Scaled(int v, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(v) * numerator / denominator));
}

// The window stands where it is designed and must lie on the screen: where the
// density (or the user's scale) would take it past the screen's edge, the
// font, and with it the layout, is made smaller until it fits.
void ShrinkToScreen(QFont& font, const FormSettings& s, const QWidget& form) {
  // Without a designed height the font may have no pixel size to step down from, and without a
  // client size or a screen there is nothing to compare.
  if (s.fontHeight == 0 || s.clientWidth <= 0 || s.clientHeight <= 0 || form.screen() == nullptr) return;
  const QRect screen = form.screen()->geometry();
  // Measures the font anew at each call, as the loop below changes it. QRect::right() is the last
  // pixel inside, 1919 on a screen 1920 wide from 0, hence the + 1. The loop stops at the designed
  // height even if the window still does not fit.
  const auto fits = [&] {
    const int h = QFontMetrics(font).height();
    return s.left + Scaled(s.clientWidth, h, s.textHeight) <= screen.right() + 1 &&
           s.top + Scaled(s.clientHeight, h, s.textHeight) <= screen.bottom() + 1;
  };
  while (!fits() && font.pixelSize() > std::abs(s.fontHeight)) font.setPixelSize(font.pixelSize() - 1);
}

// Relies on checked settings and rejects nothing itself. The order matters: the font is settled
// first, its height scales the layout, and tab order and labels come once all controls exist. The
// controls are created as children of the form, which deletes them with itself.
void Build(TForm& form, const std::string& name, const FormSettings& s, const std::vector<ControlSettings>& controls) {
  form.setObjectName(QString::fromStdString(name));
  // bsSingle and bsSizeable keep the plain window flags; bsDialog replaces them instead of adding
  // to them.
  Qt::WindowFlags flags = Qt::Window;
  if (s.borderStyle == "bsNone") flags |= Qt::FramelessWindowHint;
  if (s.borderStyle == "bsDialog") flags = Qt::Dialog;
  form.setWindowFlags(flags);
  form.setWindowTitle(QString::fromStdString(s.caption));

  // Designed at s.pixelsPerInch with text s.textHeight high: on another density
  // the font follows it, and the layout follows the font's real height.
  // The user's own scale factor counts as density, once.
  const int dpi = static_cast<int>(std::lround(form.logicalDpiY() * UserScaleFactor()));
  QFont font = MakeFont(s, controls, dpi);
  // Must come before the font is given to the form and measured, or the layout would follow a size
  // that is no longer used.
  ShrinkToScreen(font, s, form);
  form.setFont(font);
  // The ratio of this height to s.textHeight scales the whole layout: designed for 13 and measured
  // as 16, a Left of 104 becomes 128.
  const int textHeight = QFontMetrics(font).height();

  QPalette palette = form.palette();
  // The colour is read from the active group and set for all groups, so it does not change when
  // the window loses focus. No named colour maps to the Window role, so this change cannot disturb
  // the lookup on the next line.
  palette.setColor(QPalette::Window, palette.color(QPalette::Active, Colors().at(s.color)));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, Colors().at(s.fontColor)));
  form.setPalette(palette);
  form.setAutoFillBackground(true);

  // One filter object serves all the controls of the form.
  auto* keyboard = new KeyboardPolicy(&form);
  std::vector<std::pair<QWidget*, ControlSettings>> created;
  for (const ControlSettings& c : controls) {
    QWidget* widget;
    if (c.className == "TLabel") {
      auto* label = new TLabel(&form);
      label->setText(QString::fromStdString(c.caption));
      widget = label;
    } else if (c.className == "TEdit") {
      auto* edit = new TEdit(&form);
      edit->setText(QString::fromStdString(c.text));
      widget = edit;
    } else {
      auto* button = new TButton(&form);
      button->setText(QString::fromStdString(c.caption));
      if (c.onClick != nullptr) {
        // The lambda outlives `c` and the settings list, so it takes the pointer into the
        // published table by value. Using the form as context ends the connection when the form is
        // destroyed.
        const PublishedMethod* handler = c.onClick;
        QObject::connect(button, &QPushButton::clicked, &form, [&form, handler, button] {
          // Tested at each click, not while building, so an Application set later is still used.
          if (Application != nullptr) {
            Application->Dispatch([&] { handler->call(form, button); });
          } else {
            handler->call(form, button);
          }
        });
      }
      widget = button;
    }
    widget->setObjectName(QString::fromStdString(c.name));
    widget->installEventFilter(keyboard);
    widget->setGeometry(Scaled(c.left, textHeight, s.textHeight), Scaled(c.top, textHeight, s.textHeight),
                        Scaled(c.width, textHeight, s.textHeight), Scaled(c.height, textHeight, s.textHeight));
    // Runs after the text and geometry are set, and replaces the designed width and height; only
    // the position remains from the description.
    if (c.className == "TLabel") widget->adjustSize();                         // sizes itself to its text
    if (c.className == "TEdit") widget->resize(widget->width(), textHeight + 8);  // follows its font
    // The field is filled once the control has its text, filter and size.
    if (c.field != nullptr) c.field->assign(form, widget);
    created.emplace_back(widget, c);
  }

  // Tab order: by TabOrder, then creation order; the chain wraps around.
  std::vector<std::pair<QWidget*, ControlSettings>> tabbing;
  // Labels are left out, so they take no place in the chain.
  std::copy_if(created.begin(), created.end(), std::back_inserter(tabbing),
               [](const auto& p) { return p.second.className != "TLabel"; });
  // Controls with a TabOrder come first in rising order; those without one follow, and the stable
  // sort keeps equal ones in creation order. Ex: orders 1, none, 0 become 0, 1, none.
  std::stable_sort(tabbing.begin(), tabbing.end(), [](const auto& a, const auto& b) {
    return a.second.tabOrder >= 0 && (b.second.tabOrder < 0 || a.second.tabOrder < b.second.tabOrder);
  });
  // Links neighbours from front to back, since each call places the second widget right after the
  // first. With fewer than two controls nothing is done.
  for (std::size_t i = 1; i < tabbing.size(); ++i) QWidget::setTabOrder(tabbing[i - 1].first, tabbing[i].first);
  NameFieldsByTheirLabels(created);

  // Applies to each border style, so the user cannot resize even a bsSizeable window.
  form.setFixedSize(Scaled(s.clientWidth, textHeight, s.textHeight), Scaled(s.clientHeight, textHeight, s.textHeight));
  form.move(s.left, s.top);  // the position on the screen is not scaled
}

// The form's code uses every field and may call every handler: a field left
// without its control, or a handler that no event reaches, is a broken form.
void CheckEverythingPublishedIsBound(std::string_view resource, const PublishedTable& published,
                                     const std::vector<ControlSettings>& controls) {
  // Compares addresses, not names: c.field points at the table entry that FindField returned.
  for (const PublishedField& field : published.fields) {
    const bool bound = std::any_of(controls.begin(), controls.end(), [&](const ControlSettings& c) { return c.field == &field; });
    if (!bound) throw FormError(std::string(resource) + ": no object for the published field " + field.name);
  }
  // Several buttons may share one handler; a single one is enough to count as bound.
  for (const PublishedMethod& method : published.methods) {
    const bool bound = std::any_of(controls.begin(), controls.end(), [&](const ControlSettings& c) { return c.onClick == &method; });
    if (!bound) throw FormError(std::string(resource) + ": no event is bound to the published handler " + method.name);
  }
}

}  // namespace

DescriptionObject ParseDescription(std::string_view resource, std::string_view text) {
  return Parser(resource, text).Parse();
}

// Throws FormError for a bad description, and does so before the form is changed. The views are
// needed only during the call.
void LoadForm(TForm& form, std::string_view resource, std::string_view text) {
  const DescriptionObject root = ParseDescription(resource, text);
  const Checker checker(resource, form);
  const FormSettings settings = checker.CheckForm(root, form.ClassName());
  std::vector<ControlSettings> controls;
  // The root's name is entered first, so a control cannot take the name of the form either.
  std::vector<std::string> names = {root.name};
  for (const auto& child : root.children) {
    if (std::find(names.begin(), names.end(), child.name) != names.end())
      Fail(resource, child.line, "a second object named " + child.name);
    names.push_back(child.name);
    controls.push_back(checker.CheckControl(child));
  }
  // Published() must return the same table as it did for the checker, because the entries are
  // matched by address. This check needs the full list of controls, so it follows the loop.
  CheckEverythingPublishedIsBound(resource, form.Published(), controls);
  Build(form, root.name, settings, controls);
}

}  // namespace forms
