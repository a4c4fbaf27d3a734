// Classification of a node line's modem column into a three-character modem code.
#pragma once

#include <span>
#include <string_view>

namespace net_tree {

/// A modem code and the modem type it stands for, in the legend's words.
struct ModemCodeMeaning {
  std::string_view code;
  std::string_view meaning;
};

/// Every modem code ClassifyModem gives, in the order of the legend: {D} HST/V32 Dual Standard,
/// {H} HST, {V} V32, {C} CompuCom, {2} 2400, {1} 1200, {?} Unknown.
std::span<const ModemCodeMeaning> ModemCodes();

/// The modem code for the modem column (columns 60-65) after trimming its trailing blanks;
/// "{?}" for anything not in the keyword table. The code is a constant of the program.
std::string_view ClassifyModem(std::string_view modem_column);

}  // namespace net_tree
