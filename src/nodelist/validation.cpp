#include "nodelist/validation.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "nodelist/report.h"
#include "text/layout.h"

namespace net_tree {

namespace {

// Enough for the longest report, so it is built without growing.
constexpr std::size_t kReportRoom = 64;

bool HasNoServer(const Entry& entry) {
  return entry.server == 0 && entry.node_number != kRootNodeNumber;
}

// Node numbers have four positions in route keys and tree cells; one that needs more is turned
// away here rather than breaking the columns later.
bool IsOutOfRange(const Entry& entry) {
  return entry.node_number > kHighestNodeNumber || entry.node_number < kLowestNodeNumber;
}

bool IsDuplicate(const NodeTable& table, const Entry& entry) {
  return table.IndexOf(entry.node_number) != 0;
}

// The first rule that turns the entry away, in plain words; empty when none does.
std::string_view RejectionOf(const NodeTable& table, const Entry& entry) {
  if (HasNoServer(entry)) return "No Server listed";
  if (IsOutOfRange(entry)) return "Node number out of range";
  if (IsDuplicate(table, entry)) return "Duplicated in the BBSLIST";
  return {};
}

}  // namespace

Verdict ValidateEntry(Reporter& reporter, const NodeTable& table, const Entry& entry) {
  const std::string_view rejection = RejectionOf(table, entry);
  if (rejection.empty()) return Verdict::kAccepted;
  std::string message;
  message.reserve(kReportRoom);
  StartNodeReport(message, entry.node_number);
  message += ": ";
  message += rejection;
  reporter.Report(entry, message, Site::kWriteValidationReport);
  return Verdict::kRejected;
}

}  // namespace net_tree
