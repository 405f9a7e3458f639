#pragma once
// Data built into the program by the build (forms_add_description,
// forms_add_icon): form descriptions and the icon, found by name.
#include <optional>
#include <string_view>

namespace forms {

// Registers `bytes` under `name` for the program's lifetime; one static object
// per embedded file, made by the generated source.
struct EmbeddedData {
  EmbeddedData(std::string_view name, std::string_view bytes);
};

// The bytes registered under `name`, or nothing. Ex: FindEmbedded("TFORM1").
std::optional<std::string_view> FindEmbedded(std::string_view name);

}  // namespace forms
