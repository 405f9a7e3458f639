#include "platform/forms/form_check.h"

#include <algorithm>

namespace forms::detail {
namespace {

using Kind = DescriptionValue::Kind;

class Checker {
 public:
  Checker(std::string_view resource, const std::vector<PublishedName>& fields, const std::vector<PublishedName>& methods)
      : resource_(resource), fields_(fields), methods_(methods) {}

  void Expect(const DescriptionProperty& p, Kind kind) const {
    static const char* names[] = {"an integer", "a string", "an identifier", "a set"};
    if (p.value.kind != kind)
      Fail(resource_, p.line, p.name + " takes " + names[static_cast<int>(kind)]);
  }
  int Int(const DescriptionProperty& p, long long min = -kMaxCoordinate) const {
    Expect(p, Kind::Integer);
    if (p.value.integer < min) Fail(resource_, p.line, p.name + " must be at least " + std::to_string(min));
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
  std::string String(const DescriptionProperty& p) const {
    Expect(p, Kind::String);
    return p.value.text;
  }
  bool Bool(const DescriptionProperty& p) const { return OneOf(p, {"True", "False"}) == "True"; }

  FormSettings CheckForm(const DescriptionObject& root, const std::string& formClass) const {
    if (root.className != formClass)
      Fail(resource_, root.line, "describes " + root.className + ", not " + formClass);
    FormSettings s;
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

  std::vector<std::string> Styles(const DescriptionProperty& p) const {
    Expect(p, Kind::Set);
    for (const auto& item : p.value.items) {
      if (item != "fsBold" && item != "fsItalic" && item != "fsUnderline" && item != "fsStrikeOut")
        Fail(resource_, p.line, item + " is not a font style");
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
  std::vector<std::string> names = {root.name};
  for (const auto& child : root.children) {
    if (std::find(names.begin(), names.end(), child.name) != names.end())
      Fail(resource, child.line, "a second object named " + child.name);
    names.push_back(child.name);
    checked.controls.push_back(checker.CheckControl(child));
  }
  checker.CheckEverythingPublishedIsBound(checked.controls);
  return checked;
}

}  // namespace forms::detail
