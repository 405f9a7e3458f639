#pragma once
// Internal to the forms layer: a form description parsed into plain values,
// before any check of classes or properties. No toolkit; texts are UTF-8.
#include <cstddef>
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

// Limits that keep a damaged or hostile description from costing unbounded
// time or memory, or the toolkit's stack (each refused with one line).
// The program's own description is about 1 KB with 5 objects; 1 MiB holds a
// thousand objects of ten lines each several times over.
constexpr std::size_t kMaxDescriptionBytes = std::size_t{1} << 20;
// 30,000 sibling controls overflow the toolkit's stack while painting and
// 20,000 still start: a thousand is 20 times below that and 200 times what a
// dialog needs.
constexpr int kMaxControls = 1000;
// Deeper nesting would recurse in the parser; forms nest a few levels.
constexpr int kMaxNesting = 16;
// A string beyond a screenful of text is never read on a control (a 10 MB
// caption took half a minute to start); 4 KB is a page of text.
constexpr std::size_t kMaxStringBytes = 4096;
// Names and identifiers: the toolkit's are below 32 characters.
constexpr std::size_t kMaxNameBytes = 64;
// A set lists distinct members; the largest set type has four.
constexpr std::size_t kMaxSetItems = 16;

// Untrusted text as a message shows it: quoted, control characters escaped,
// a long one shortened. Ex: "a\x1Bb" -> "'a\\x1Bb'".
std::string Quote(std::string_view text);

// Raises FormError "<resource> line <line>: <what>".
[[noreturn]] void Fail(std::string_view resource, int line, const std::string& what);

// Parses a whole description; `resource` names it in error messages.
DescriptionObject ParseDescription(std::string_view resource, std::string_view text);

}  // namespace forms::detail
