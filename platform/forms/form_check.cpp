#include "platform/forms/form_check.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/runtime/text/charset.h"

namespace forms::detail {
namespace {

using Kind = DescriptionValue::Kind;

// The sane range of each integer property, in pixels at the designed density
// unless said otherwise.
struct Range {
  long long min, max;
};
// A window's place on the desktop: a desktop of several 8K screens side by
// side stays inside; 100000 was off every screen.
constexpr Range kScreenPosition = {-16384, 16384};
// The client area: a 4K screen at twice the designed density is 3840/2 = 1920
// wide; 4096 leaves room and keeps the window below the window system's
// 32767 limit after scaling by the text height (at most 72/8 = 9 times).
constexpr Range kClientSize = {1, 4096};
// A control's place and size inside the client area, which may hang over its edge.
constexpr Range kControlPosition = {-4096, 4096};
constexpr Range kControlSize = {0, 4096};
// Negative: the character height in pixels; positive: the cell height; 0: the
// default. 1 to 128 pixels covers every readable text (±100000 drew empty boxes).
constexpr Range kFontHeight = {-128, 128};
// The designed density: 72 (a printer's point) to 480 (five times 96).
constexpr Range kPixelsPerInch = {72, 480};
// The designed text height that scales the layout: from 8 pixels (smaller is
// unreadable; 1 made a 32767-pixel window) to 72.
constexpr Range kTextHeight = {8, 72};
// A font's line of text is never less than half its height: the layout scales
// by the real text height over the designed one, and a text height far below
// the font's (8 for a font 128 high) would make a window no system can draw.
constexpr int kLeastTextToFont = 2;
constexpr Range kTabOrder = {0, kMaxControls};
// A font's name is at most 31 bytes where fonts are named by the system.
constexpr std::size_t kMaxFontNameBytes = 31;
// Captions and an entry's starting text.
constexpr std::size_t kMaxTextBytes = kMaxStringBytes;

class Checker {
 public:
  Checker(std::string_view resource, const std::vector<PublishedName>& fields, const std::vector<PublishedName>& methods)
      : resource_(resource), fields_(fields), methods_(methods) {}

  void Expect(const DescriptionProperty& p, Kind kind) const {
    static const char* names[] = {"an integer", "a string", "an identifier", "a set"};
    if (p.value.kind != kind)
      Fail(resource_, p.line, p.name + " takes " + names[static_cast<int>(kind)]);
  }
  int Int(const DescriptionProperty& p, Range range) const {
    Expect(p, Kind::Integer);
    if (p.value.integer < range.min || p.value.integer > range.max)
      Fail(resource_, p.line, p.name + " = " + std::to_string(p.value.integer) + " is out of range (" +
                                  std::to_string(range.min) + " to " + std::to_string(range.max) + ")");
    return static_cast<int>(p.value.integer);
  }
  std::string OneOf(const DescriptionProperty& p, const std::vector<std::string>& allowed) const {
    Expect(p, Kind::Identifier);
    if (std::find(allowed.begin(), allowed.end(), p.value.text) == allowed.end())
      Fail(resource_, p.line, p.value.text + " is not a value of " + p.name);
    return p.value.text;
  }
  std::string Color(const DescriptionProperty& p) const {
    Expect(p, Kind::Identifier);
    const auto& names = ColorNames();
    if (std::find(names.begin(), names.end(), p.value.text) == names.end())
      Fail(resource_, p.line, "unknown colour " + p.value.text);
    return p.value.text;
  }
  // Text the program shows: UTF-8 of characters that Windows-1250 has (the
  // program's own character set), none of them a control character.
  std::string String(const DescriptionProperty& p, std::size_t maxBytes = kMaxTextBytes) const {
    Expect(p, Kind::String);
    const std::string& text = p.value.text;
    const auto fail = [&](const std::string& why) { Fail(resource_, p.line, p.name + " = " + Quote(text) + ": " + why); };
    if (text.size() > maxBytes) fail("longer than " + std::to_string(maxBytes) + " bytes");
    for (std::string_view rest = text; !rest.empty();) {
      const runtime::Utf8Character c = runtime::DecodeUtf8(rest);
      if (c.codePoint == runtime::kMalformedUtf8) fail("not UTF-8");
      if (c.codePoint < 0x20 || (c.codePoint >= 0x7F && c.codePoint <= 0x9F)) fail("a control character");
      const runtime::Cp1250String converted = runtime::Utf8ToCp1250(rest.substr(0, c.length));
      if (converted.size() != 1 || converted[0] == runtime::kNoCp1250Form)
        fail("a character without a Windows-1250 form");
      rest.remove_prefix(c.length);
    }
    return text;
  }
  bool Bool(const DescriptionProperty& p) const { return OneOf(p, {"True", "False"}) == "True"; }

  FormSettings CheckForm(const DescriptionObject& root, const std::string& formClass) const {
    if (root.className != formClass)
      Fail(resource_, root.line, "describes " + root.className + ", not " + formClass);
    FormSettings s;
    int fontHeightLine = 0, textHeightLine = 0;
    for (const auto& p : root.properties) {
      if (p.name == "Font.Height") fontHeightLine = p.line;
      if (p.name == "TextHeight") textHeightLine = p.line;
      if (p.name == "Left") s.left = Int(p, kScreenPosition);
      else if (p.name == "Top") s.top = Int(p, kScreenPosition);
      else if (p.name == "BorderStyle") s.borderStyle = OneOf(p, {"bsNone", "bsSingle", "bsSizeable", "bsDialog"});
      else if (p.name == "Caption") s.caption = String(p);
      else if (p.name == "ClientWidth") s.clientWidth = Int(p, kClientSize);
      else if (p.name == "ClientHeight") s.clientHeight = Int(p, kClientSize);
      else if (p.name == "Color") s.color = Color(p);
      else if (p.name == "Font.Name") s.fontName = String(p, kMaxFontNameBytes);
      else if (p.name == "Font.Height") s.fontHeight = Int(p, kFontHeight);
      else if (p.name == "Font.Style") s.fontStyle = Styles(p);
      else if (p.name == "Font.Charset") OneOf(p, {"DEFAULT_CHARSET", "ANSI_CHARSET", "EASTEUROPE_CHARSET"});
      else if (p.name == "Font.Color") s.fontColor = Color(p);
      else if (p.name == "PixelsPerInch") s.pixelsPerInch = Int(p, kPixelsPerInch);
      else if (p.name == "TextHeight") s.textHeight = Int(p, kTextHeight);
      else if (p.name == "OldCreateOrder") Bool(p);
      else Fail(resource_, p.line, root.className + " has no property " + p.name);
    }
    // Named at the later of the two lines: the one that made them disagree.
    if (s.textHeight * kLeastTextToFont < std::abs(s.fontHeight))
      Fail(resource_, std::max(fontHeightLine, textHeightLine),
           "TextHeight = " + std::to_string(s.textHeight) + " does not go with Font.Height = " +
               std::to_string(s.fontHeight) + ": a text line is at least half as high as its font");
    return s;
  }

  std::vector<std::string> Styles(const DescriptionProperty& p) const {
    Expect(p, Kind::Set);
    for (auto item = p.value.items.begin(); item != p.value.items.end(); ++item) {
      if (*item != "fsBold" && *item != "fsItalic" && *item != "fsUnderline" && *item != "fsStrikeOut")
        Fail(resource_, p.line, *item + " is not a font style");
      if (std::find(p.value.items.begin(), item, *item) != item) Fail(resource_, p.line, *item + " is in " + p.name + " twice");
    }
    return p.value.items;
  }

  ControlSettings CheckControl(const DescriptionObject& o) const {
    static const std::vector<std::string> classes = {"TLabel", "TEdit", "TButton"};
    if (std::find(classes.begin(), classes.end(), o.className) == classes.end())
      Fail(resource_, o.line, "unknown class " + o.className);
    if (!o.children.empty()) Fail(resource_, o.children.front().line, o.className + " cannot hold controls");
    ControlSettings c;
    c.name = o.name;
    c.className = o.className;
    c.field = FindField(o);
    const bool label = o.className == "TLabel", edit = o.className == "TEdit", button = o.className == "TButton";
    for (const auto& p : o.properties) {
      if (p.name == "Left") c.left = Int(p, kControlPosition);
      else if (p.name == "Top") c.top = Int(p, kControlPosition);
      else if (p.name == "Width") c.width = Int(p, kControlSize);
      else if (p.name == "Height") c.height = Int(p, kControlSize);
      else if (p.name == "Caption" && (label || button)) c.caption = String(p);
      else if (p.name == "Text" && edit) c.text = String(p);
      else if (p.name == "TabOrder" && (edit || button)) c.tabOrder = Int(p, kTabOrder);
      else if (p.name == "OnClick" && button) c.onClick = FindMethod(p);
      else Fail(resource_, p.line, o.className + " has no property " + p.name);
    }
    return c;
  }

  int FindField(const DescriptionObject& o) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const PublishedName& f = fields_[i];
      if (f.name != o.name) continue;
      if (f.className != o.className) Fail(resource_, o.line, "field " + f.name + " is a " + f.className + ", not a " + o.className);
      return static_cast<int>(i);
    }
    return -1;  // a control without a field is created all the same
  }

  int FindMethod(const DescriptionProperty& p) const {
    Expect(p, Kind::Identifier);
    for (std::size_t i = 0; i < methods_.size(); ++i)
      if (methods_[i].name == p.value.text) return static_cast<int>(i);
    Fail(resource_, p.line, "no published handler " + p.value.text);
  }

  // The form's code uses every field and may call every handler: a field left
  // without its control, or a handler that no event reaches, is a broken form.
  void CheckEverythingPublishedIsBound(const std::vector<ControlSettings>& controls) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const bool bound = std::any_of(controls.begin(), controls.end(), [&](const ControlSettings& c) { return c.field == static_cast<int>(i); });
      if (!bound) throw FormError(std::string(resource_) + ": no object for the published field " + fields_[i].name);
    }
    for (std::size_t i = 0; i < methods_.size(); ++i) {
      const bool bound = std::any_of(controls.begin(), controls.end(), [&](const ControlSettings& c) { return c.onClick == static_cast<int>(i); });
      if (!bound) throw FormError(std::string(resource_) + ": no event is bound to the published handler " + methods_[i].name);
    }
  }

 private:
  std::string_view resource_;
  const std::vector<PublishedName>& fields_;
  const std::vector<PublishedName>& methods_;
};

}  // namespace

const std::vector<std::string>& ColorNames() {
  static const std::vector<std::string> names = {"clActiveCaption", "clHighlight", "clBtnFace",
                                                 "clBtnText",       "clWindow",    "clWindowText"};
  return names;
}

CheckedForm CheckDescription(std::string_view resource, const DescriptionObject& root, const std::string& formClass,
                             const std::vector<PublishedName>& fields, const std::vector<PublishedName>& methods) {
  const Checker checker(resource, fields, methods);
  CheckedForm checked;
  checked.name = root.name;
  checked.settings = checker.CheckForm(root, formClass);
  std::set<std::string, std::less<>> names = {root.name};
  for (const auto& child : root.children) {
    if (!names.insert(child.name).second) Fail(resource, child.line, "a second object named " + child.name);
    checked.controls.push_back(checker.CheckControl(child));
  }
  checker.CheckEverythingPublishedIsBound(checked.controls);
  return checked;
}

}  // namespace forms::detail
