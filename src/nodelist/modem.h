// Classification of a node line's modem column into a three-character modem code.
#pragma once

#include <span>
#include <string_view>

namespace net_tree {

/// The modem code for the modem column (columns 60-65) after trimming its trailing blanks;
/// "{?}" for anything not in the keyword table. The code is a constant of the program.
std::string_view ClassifyModem(std::string_view modem_column);

/// A modem code and what it stands for, in the words of the legend.
struct ModemMeaning {
  std::string_view code;
  std::string_view meaning;
};

/// Every code that ClassifyModem gives, once, in the order of the legend, "{?}" last.
std::span<const ModemMeaning> ModemLegend();

}  // namespace net_tree
