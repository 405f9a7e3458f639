#pragma once
// Internal to the forms layer: a form description parsed into plain values,
// before any check of classes or properties. No toolkit; texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form_error.h"

namespace forms::detail {

struct DescriptionValue {
  enum class Kind { Integer, String, Identifier, Set };
  Kind kind = Kind::Integer;
  long long integer = 0;
  std::string text;  // a string's text (UTF-8) or an identifier
  std::vector<std::string> items;
};

struct DescriptionProperty {
  std::string name;
  DescriptionValue value;
  int line = 0;
};

struct DescriptionObject {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<DescriptionProperty> properties;
  std::vector<DescriptionObject> children;
};

// The largest magnitude of an integer value.
constexpr long long kMaxCoordinate = 100000;

// Raises FormError "<resource> line <line>: <what>".
[[noreturn]] void Fail(std::string_view resource, int line, const std::string& what);

// Parses a whole description; `resource` names it in error messages.
DescriptionObject ParseDescription(std::string_view resource, std::string_view text);

}  // namespace forms::detail
