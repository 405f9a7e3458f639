#pragma once
// Untrusted text quoted into a line for a terminal or a log: nothing in it may
// move the cursor, change colours, end the line or make it endless.
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// `utf8` with every control character (C0, DEL, C1), every line or paragraph
// separator and every bidirectional control written as an escape ("\x1B",
// "\r", "\u{202E}"), and bytes that are not UTF-8 as "\xFF"; a backslash stays
// as it is. A text of more than `maxBytes` bytes keeps its start and its end
// around "…". Ex: "a\x1B[2J" -> "a\x1B[2J" written with a visible backslash.
std::string TerminalText(std::string_view utf8, std::size_t maxBytes = 80);

}  // namespace runtime
