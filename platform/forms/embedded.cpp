#include "platform/forms/embedded.h"

#include <map>
#include <string>

namespace forms {
namespace {
// Made on first use: the generated sources register from static initialisers
// in any order.
std::map<std::string, std::string_view, std::less<>>& Registry() {
  static std::map<std::string, std::string_view, std::less<>> registry;
  return registry;
}
}  // namespace

EmbeddedData::EmbeddedData(std::string_view name, std::string_view bytes) { Registry()[std::string(name)] = bytes; }

std::optional<std::string_view> FindEmbedded(std::string_view name) {
  const auto found = Registry().find(name);
  if (found == Registry().end()) return std::nullopt;
  return found->second;
}

}  // namespace forms
