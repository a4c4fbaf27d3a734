// Test helpers for CP437 texts: written readably in UTF-8, compared as the bytes the program
// writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace net_tree {

/// The CP437 bytes of a UTF-8 text of ASCII and CP437 glyphs ("─   1" gives "\xC4   1").
/// Throws std::invalid_argument for a character that CP437 does not have.
std::string Cp437(std::string_view readable);

std::vector<std::string> Cp437Lines(const std::vector<std::string_view>& readable_lines);

/// The text with every "\n" written as CR LF, as the program ends the lines of its files.
std::string WithCrLf(std::string_view text);

/// The lines one after another, each followed by `line_end`.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view line_end);

}  // namespace net_tree
