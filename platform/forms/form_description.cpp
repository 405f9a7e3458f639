/*
 * Turns the text of a form description into a tree of plain objects, properties and values, and
 * stops at the first error with a FormError that gives the resource and the line. The parser cuts
 * the text into trimmed lines and notes their indentation, then walks them once by recursive
 * descent with one shared cursor. An object takes its header, then its properties and inner
 * objects, then its own 'end'. Names and values are checked for shape and size only; whether a
 * class or property exists is not asked here.
 */
#include "platform/forms/form_description.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>

#include "platform/runtime/text/terminal_text.h"

namespace forms::detail {

std::string Quote(std::string_view text) { return "'" + runtime::TerminalText(text, 48) + "'"; }

void Fail(std::string_view resource, int line, const std::string& what) {
  throw FormError(std::string(resource) + " line " + std::to_string(line) + ": " + what);
}

namespace {

using Kind = DescriptionValue::Kind;


// The '\r' in the set lets files with CRLF line ends work, since lines are split at '\n' alone.
// Blank input returns early because substr with npos would throw.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// With `dotted`, names such as Font.Height pass; only the first character may not be a dot. The
// casts matter because isalnum is undefined for negative char values.
bool IsIdentifier(std::string_view s, bool dotted = false) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.') return false;
  return std::all_of(s.begin(), s.end(), [dotted](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (dotted && c == '.');
  });
}

// Good for one Parse call, since the cursor only moves forward.
class Parser {
 public:
  Parser(std::string_view resource, std::string_view text) : resource_(resource) {
    if (text.size() > kMaxDescriptionBytes)
      Fail(resource_, 1, "the description is larger than " + std::to_string(kMaxDescriptionBytes) + " bytes");
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());  // editors may write one
    using namespace std::string_view_literals;
    // UTF-32 is tested before UTF-16 because its little-endian mark FF FE 00 00 begins with the
    // UTF-16 mark FF FE. The sv suffix keeps the zero bytes: as a plain C string, the second mark
    // would be empty and match any text.
    if (text.starts_with("\xFF\xFE\0\0"sv) || text.starts_with("\0\0\xFE\xFF"sv))
      Fail(resource_, 1, "the description is UTF-32; it must be UTF-8");
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
      Fail(resource_, 1, "the description is UTF-16; it must be UTF-8");
    // The <= keeps the empty piece after a final newline, so "a\n" gives two lines, and an empty
    // text gives one blank line.
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view raw = text.substr(start, end - start);
      lines_.push_back(Trim(raw));
      // A tab counts as one, like a space. Only the values of 'object' and 'end' lines are used.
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

  // Expects the cursor on a non-blank line and leaves it just past the object's own 'end'.
  DescriptionObject ParseObject(int depth) {
    const int line = LineNumber();
    std::string_view header = lines_[next_++];
    if (header.substr(0, 7) != "object ") Fail(resource_, line, "expected 'object Name: Class'");
    if (depth > kMaxNesting) Fail(resource_, line, "objects nested too deep");
    // The count runs over the whole description, not per parent; the root, at depth 0, is not
    // counted.
    if (depth > 0 && ++controls_ > kMaxControls)
      Fail(resource_, line, "more than " + std::to_string(kMaxControls) + " controls");
    header.remove_prefix(7);
    const auto colon = header.find(':');
    if (colon == std::string_view::npos) Fail(resource_, line, "expected 'object Name: Class'");
    DescriptionObject object;
    object.name = Trim(header.substr(0, colon));
    object.className = Trim(header.substr(colon + 1));
    object.line = line;
    if (!IsIdentifier(object.name) || !IsIdentifier(object.className))
      Fail(resource_, line, "expected 'object Name: Class'");
    if (object.name.size() > kMaxNameBytes) Fail(resource_, line, "the name " + Quote(object.name) + " is too long");
    if (object.className.size() > kMaxNameBytes)
      Fail(resource_, line, "the class name " + Quote(object.className) + " is too long");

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
        // A mismatch is no error by itself; it is only remembered for the case that the text runs
        // out. Ex: A at indent 0 holds B at indent 2, and a single 'end' at indent 0 follows. It
        // closes B, B is noted, and when A finds no more lines the message names B.
        if (indents_[next_] != indent && misclosedLine_ == 0) {
          misclosedLine_ = line;
          misclosedName_ = object.name;
        }
        ++next_;
        return object;
      }
      if (text.substr(0, 7) == "object ") {
        // The inner call has already moved the cursor past its 'end', so this path must not
        // advance it again.
        object.children.push_back(ParseObject(depth + 1));
        continue;
      }
      DescriptionProperty property = ParseProperty(text, LineNumber());
      // On a duplicate, emplace keeps the old entry, so `earlier` still holds the line of the
      // first setting.
      const auto [earlier, first] = seen.emplace(property.name, property.line);
      if (!first)
        Fail(resource_, property.line,
             property.name + " is set twice (first on line " + std::to_string(earlier->second) + ")");
      object.properties.push_back(std::move(property));
      ++next_;
    }
  }

  DescriptionProperty ParseProperty(std::string_view text, int line) {
    // The first '=' splits the line, so a string value may itself contain one.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) Fail(resource_, line, "expected 'Property = value', 'object' or 'end'");
    DescriptionProperty p;
    p.line = line;
    p.name = Trim(text.substr(0, equals));
    if (!IsIdentifier(p.name, true) || p.name.size() > kMaxNameBytes)
      Fail(resource_, line, Quote(p.name) + " is not a property name");
    p.value = ParseValue(Trim(text.substr(equals + 1)), line);
    return p;
  }

  // The first character alone picks the kind of value; `v` must come in trimmed.
  DescriptionValue ParseValue(std::string_view v, int line) {
    DescriptionValue value;
    if (v.empty()) Fail(resource_, line, "missing value");
    if (v.front() == '\'') {
      value.kind = Kind::String;
      std::size_t i = 1;
      // Each byte of the text is counted as it is added: a string of exactly
      // kMaxStringBytes is taken, one byte more is refused.
      const auto add = [&](char c) {
        if (value.text.size() == kMaxStringBytes)
          Fail(resource_, line, "a string longer than " + std::to_string(kMaxStringBytes) + " bytes");
        value.text += c;
      };
      // A doubled quote stands for one: 'It''s' gives It's. The loop ends with `i` on the closing
      // quote, which must be the last character.
      for (;; ++i) {
        if (i >= v.size()) Fail(resource_, line, "unterminated string");
        if (v[i] != '\'') {
          add(v[i]);
        } else if (i + 1 < v.size() && v[i + 1] == '\'') {
          add('\'');
          ++i;
        } else {
          break;
        }
      }
      if (i + 1 != v.size()) Fail(resource_, line, "text after the closing quote");
    } else if (v.front() == '[') {
      value.kind = Kind::Set;
      // A lone "[" fails here too, so the size is at least 2 when 2 is subtracted below.
      if (v.back() != ']') Fail(resource_, line, "unterminated set");
      const std::string_view inner = Trim(v.substr(1, v.size() - 2));
      // "[]" is an empty set. After a trailing comma, as in "[a,]", start equals the size, one
      // more round runs and the empty item is refused.
      for (std::size_t start = 0; !inner.empty() && start <= inner.size();) {
        std::size_t comma = inner.find(',', start);
        if (comma == std::string_view::npos) comma = inner.size();
        const std::string_view item = Trim(inner.substr(start, comma - start));
        if (!IsIdentifier(item)) Fail(resource_, line, "a set holds identifiers only");
        if (value.items.size() == kMaxSetItems)
          Fail(resource_, line, "a set of more than " + std::to_string(kMaxSetItems) + " items");
        value.items.emplace_back(item);
        start = comma + 1;
      }
    } else if (v.front() == '-' || std::isdigit(static_cast<unsigned char>(v.front()))) {
      value.kind = Kind::Integer;
      // from_chars stops at the first character it cannot use, so "12px" is caught by comparing
      // `end` with the end of the text.
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value.integer);
      // Each property checks its own range; here only what a 64-bit integer holds.
      if (ec != std::errc() || end != v.data() + v.size()) Fail(resource_, line, Quote(v) + " is not an integer in range");
    } else if (IsIdentifier(v)) {
      if (v.size() > kMaxNameBytes) Fail(resource_, line, "the identifier " + Quote(v) + " is too long");
      value.kind = Kind::Identifier;
      value.text = v;
    } else {
      Fail(resource_, line, Quote(v) + " is not a value");
    }
    return value;
  }

  static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

  // This view and those in lines_ point into the caller's memory, which must last as long as the
  // parser.
  std::string_view resource_;
  std::vector<std::string_view> lines_;
  std::vector<std::size_t> indents_;  // of each line, as written
  std::size_t next_ = 0;
  int controls_ = 0;
  // The first object closed by an 'end' indented unlike its own header.
  int misclosedLine_ = 0;
  std::string misclosedName_;
};

}  // namespace

// The result holds its own strings, so `text` may be released afterwards.
DescriptionObject ParseDescription(std::string_view resource, std::string_view text) {
  return Parser(resource, text).Parse();
}

}  // namespace forms::detail
