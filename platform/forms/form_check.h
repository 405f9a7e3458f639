#pragma once
// Internal to the forms layer: checks a parsed description against the form
// class (classes, properties, values, fields, handlers) and gives the settings
// each back end builds from. No toolkit; texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form_description.h"

namespace forms::detail {

// What the form class publishes, by name only: fields (name, class) and handlers.
struct PublishedName {
  std::string name;
  std::string className;  // empty for a handler
};

struct FormSettings {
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

struct ControlSettings {
  std::string name, className;
  int left = 0, top = 0, width = 0, height = 0;
  std::string caption, text;
  int tabOrder = -1;
  int onClick = -1;  // index of the published handler bound to OnClick, or -1
  int field = -1;    // index of the published field bound to this control, or -1
};

struct CheckedForm {
  std::string name;
  FormSettings settings;
  std::vector<ControlSettings> controls;  // in creation order
};

// The colour names a description may use, each a role of the desktop's palette.
const std::vector<std::string>& ColorNames();

// Checks the whole description; any fault raises FormError. Every published
// field needs its object and every published handler an event bound to it.
CheckedForm CheckDescription(std::string_view resource, const DescriptionObject& root, const std::string& formClass,
                             const std::vector<PublishedName>& fields, const std::vector<PublishedName>& methods);

}  // namespace forms::detail
