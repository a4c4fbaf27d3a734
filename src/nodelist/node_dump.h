// The node dump: the whole node table written to "net_tree.tm0", which is deleted at once.
#pragma once

#include <string>

#include "nodelist/node_table.h"
#include "platform/files.h"

namespace net_tree {

/// One dump line: the picture "####    ##    \ \    ####" filled with node number, level,
/// modem code and server.
std::string NodeDumpLine(const Entry& entry);

void WriteNodeDump(Files& files, const NodeTable& table);

}  // namespace net_tree
