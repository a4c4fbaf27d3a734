// Test helper: node table entries and tables from short descriptions.
#pragma once

#include <cstdint>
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

/// The nodes appended in order; their node numbers must differ.
NodeTable MakeTable(const std::vector<TestNode>& nodes);

}  // namespace net_tree
