// Classification of a node line's modem column into a three-character modem code.
#pragma once

#include <string_view>

namespace net_tree {

/// The modem code for the modem column (columns 60-65) after trimming its trailing blanks;
/// "{?}" for anything not in the keyword table. The code is a constant of the program.
std::string_view ClassifyModem(std::string_view modem_column);

}  // namespace net_tree
