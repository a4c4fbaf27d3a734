// Test helper: node lines, node table entries and tables from short descriptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_table.h"

namespace net_tree {

struct TestNode {
  std::int16_t node_number = 0;
  std::int16_t server = 0;
  std::int16_t level = 0;
  std::string_view modem_code = "{?}";
};

Entry MakeEntry(const TestNode& node);

/// The nodes appended in order to a table of `capacity` entries; their node numbers must
/// differ.
NodeTable MakeTable(const std::vector<TestNode>& nodes,
                    std::int16_t capacity = kDefaultNodeCapacity);

/// A node line with its fields at their columns: the number right-aligned in 2-5, `listing`
/// from column 7 on, the modem column in 60-65, the server right-aligned in 71-74, filled to 74
/// columns, ended by CR LF.
std::string NodeLine(std::string_view number, std::string_view server,
                     std::string_view modem = "HST", std::string_view listing = "");

}  // namespace net_tree
