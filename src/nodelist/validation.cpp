#include "nodelist/validation.h"

#include <optional>

#include "nodelist/report.h"
#include "text/layout.h"

namespace net_tree {

namespace {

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

// The first rule that turns the entry away; none when no rule does.
std::optional<ReportKind> RejectionOf(const NodeTable& table, const Entry& entry) {
  if (HasNoServer(entry)) return ReportKind::kNoServer;
  if (IsOutOfRange(entry)) return ReportKind::kOutOfRange;
  if (IsDuplicate(table, entry)) return ReportKind::kDuplicate;
  return std::nullopt;
}

}  // namespace

Verdict ValidateEntry(Reporter& reporter, const NodeTable& table, const Entry& entry) {
  const std::optional<ReportKind> rejection = RejectionOf(table, entry);
  if (!rejection) return Verdict::kAccepted;
  NodeReport report;
  report.kind = *rejection;
  report.node_number = entry.node_number;
  report.line_number = entry.line_number;
  reporter.Report(entry, report, Site::kWriteValidationReport);
  return Verdict::kRejected;
}

}  // namespace net_tree
