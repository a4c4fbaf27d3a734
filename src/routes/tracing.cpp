#include "routes/tracing.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "nodelist/report.h"

namespace net_tree {

namespace {

enum class RouteKind : std::uint8_t { kUntraced, kInProgress, kRoot, kUnknownServer, kLoop };

// Where the chain of servers of one entry ends.
struct RouteOutcome {
  RouteKind kind = RouteKind::kUntraced;
  std::int16_t level = 0;           // kRoot: nodes from the root down to the entry
  std::int16_t current_node = 0;    // kUnknownServer: last node reached; kLoop: first repeated
  std::int16_t missing_server = 0;  // kUnknownServer only
};

RouteOutcome Root(std::int16_t level) { return {RouteKind::kRoot, level, 0, 0}; }

RouteOutcome UnknownServer(std::int16_t current_node, std::int16_t missing_server) {
  return {RouteKind::kUnknownServer, 0, current_node, missing_server};
}

RouteOutcome Loop(std::int16_t repeated_node) { return {RouteKind::kLoop, 0, repeated_node, 0}; }

// The outcome of an entry whose server has outcome `next`: one level deeper, or broken the
// same way (a tail into a loop repeats first the node where it enters the loop).
RouteOutcome OneHopBefore(const RouteOutcome& next) {
  if (next.kind != RouteKind::kRoot) return next;
  return Root(static_cast<std::int16_t>(next.level + 1));
}

// Outcomes of all entries, indexed like the table (element 0 unused). Each entry's chain is
// followed only until it meets an entry already traced, so every entry is visited once. The
// chains are followed through the index of each entry's server, gathered in table order first:
// a walk then jumps about in that small array rather than in the entries.
class RouteTracer {
 public:
  explicit RouteTracer(const NodeTable& table)
      : table_(table),
        outcomes_(static_cast<std::size_t>(table.count()) + 1),
        server_indexes_(ServerIndexes(table)) {
    path_.reserve(static_cast<std::size_t>(table.count()));
  }

  const RouteOutcome& OutcomeOf(std::int16_t index) {
    if (OutcomeAt(index).kind == RouteKind::kUntraced) Trace(index);
    return OutcomeAt(index);
  }

 private:
  RouteOutcome& OutcomeAt(std::int16_t index) { return outcomes_[static_cast<std::size_t>(index)]; }

  // Follows servers from `start`, leaving the entries walked in path_, and gives the outcome
  // of the entry the walk ended on; entries whose outcome the walk settles leave path_.
  RouteOutcome Walk(std::int16_t start) {
    std::int16_t index = start;
    while (true) {
      RouteOutcome& outcome = OutcomeAt(index);
      if (outcome.kind == RouteKind::kInProgress) return CloseLoopAt(index);
      if (outcome.kind != RouteKind::kUntraced) return outcome;
      const std::int16_t server_index = server_indexes_[static_cast<std::size_t>(index)];
      if (server_index == kNoServer) return outcome = Root(1);
      if (server_index == 0) {
        const Entry& entry = table_.at(index);
        return outcome = UnknownServer(entry.node_number, entry.server);
      }
      outcome.kind = RouteKind::kInProgress;
      path_.push_back(index);
      index = server_index;
    }
  }

  // The walk came back to `index`: every entry from it to the end of the path lies on the
  // loop, and the trace of each of them first repeats its own node.
  RouteOutcome CloseLoopAt(std::int16_t index) {
    const auto loop_start = std::find(path_.begin(), path_.end(), index);
    assert(loop_start != path_.end());
    for (auto on_loop = loop_start; on_loop != path_.end(); ++on_loop) {
      OutcomeAt(*on_loop) = Loop(table_.at(*on_loop).node_number);
    }
    path_.erase(loop_start, path_.end());
    return OutcomeAt(index);
  }

  void Trace(std::int16_t start) {
    RouteOutcome next = Walk(start);
    while (!path_.empty()) {
      next = OutcomeAt(path_.back()) = OneHopBefore(next);
      path_.pop_back();
    }
  }

  // The index of each entry's server (element 0 unused): 0 for a server no entry holds,
  // kNoServer for none, the root's.
  static constexpr std::int16_t kNoServer = -1;
  static std::vector<std::int16_t> ServerIndexes(const NodeTable& table) {
    std::vector<std::int16_t> indexes(static_cast<std::size_t>(table.count()) + 1);
    for (std::int16_t index = 1; index <= table.count(); ++index) {
      const std::int16_t server = table.at(index).server;
      indexes[static_cast<std::size_t>(index)] = server == 0 ? kNoServer : table.IndexOf(server);
    }
    return indexes;
  }

  const NodeTable& table_;
  std::vector<RouteOutcome> outcomes_;
  const std::vector<std::int16_t> server_indexes_;
  std::vector<std::int16_t> path_;  // entries in progress, in the order the walk reached them
};

// The report of an entry whose route does not reach the root.
NodeReport BrokenRouteReport(const Entry& entry, const RouteOutcome& outcome) {
  NodeReport report;
  report.node_number = entry.node_number;
  report.line_number = entry.line_number;
  report.file_line = entry.file_line;
  if (outcome.kind == RouteKind::kUnknownServer) {
    report.kind = ReportKind::kUnknownServer;
    report.connecting_node = outcome.current_node;
    report.other_node = outcome.missing_server;
  } else {
    report.kind = ReportKind::kCircular;
    report.other_node = outcome.current_node;
  }
  return report;
}

}  // namespace

void TraceRoutes(Reporter& reporter, NodeTable& table) {
  RouteTracer tracer(table);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    const RouteOutcome outcome = tracer.OutcomeOf(index);
    Entry& entry = table.at(index);
    switch (outcome.kind) {
      case RouteKind::kRoot:
        entry.level = outcome.level;
        break;
      case RouteKind::kUnknownServer:
      case RouteKind::kLoop:
        entry.broken_route = true;
        reporter.Report(entry, BrokenRouteReport(entry, outcome), Site::kWriteTracingReport);
        break;
      case RouteKind::kUntraced:
      case RouteKind::kInProgress:
        assert(false && "every entry is traced to an end");
        break;
    }
  }
}

void TraceAndPruneRoutes(Reporter& reporter, NodeTable& table) {
  TraceRoutes(reporter, table);
  table.RemoveBrokenEntries();
}

}  // namespace net_tree
