#pragma once
// The program's messages, as Windows-1250 bytes.
#include <string_view>

namespace calc {

// "Objem koule je " ... " metru krychlových."
inline constexpr std::string_view kVolumeStart = "Objem koule je ";
inline constexpr std::string_view kVolumeEnd = " metru krychlov\xFD" "ch.";
// " Povrch koule je " ... " metru čteverčních." (the leading blank is the program's own)
inline constexpr std::string_view kSurfaceStart = " Povrch koule je ";
inline constexpr std::string_view kSurfaceEnd = " metru \xE8tever\xE8n\xED" "ch.";
// "Poloměr koule musí být kladný! Chcete poloměr zadat znovu?"
inline constexpr std::string_view kRadiusNotPositive =
    "Polom\xECr koule mus\xED b\xFDt kladn\xFD! Chcete polom\xECr zadat znovu?";

}  // namespace calc
