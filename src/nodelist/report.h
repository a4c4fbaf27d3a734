// Reports of bad node lines: what each one says, as data, rendered to its words in one place;
// where reports go, and the two outputs every report and the tree go to in a run that draws
// the tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_table.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace net_tree {

/// Why a node line is left out of the tree.
enum class ReportKind : std::uint8_t {
  kNoServer,       // a node other than the root names no server
  kOutOfRange,     // the node number does not fit the four positions of a node field
  kDuplicate,      // an earlier line holds the same node number
  kUnknownServer,  // the route runs into a server that no line names
  kCircular,       // the route comes back to a node it passed
};

/// One report about one node line, as data: everything its words are made of.
struct NodeReport {
  ReportKind kind = ReportKind::kNoServer;
  /// The node of the line the report is about.
  std::int16_t node_number = 0;
  /// kUnknownServer: the last node the route reaches, the one that names the unknown server
  /// (the node itself, or a node further up its route); 0 for the other kinds.
  std::int16_t connecting_node = 0;
  /// kUnknownServer: the server that no line names; kCircular: the node the loop runs
  /// through (the first node the route comes back to); 0 for the other kinds.
  std::int16_t other_node = 0;
  /// Position in the node list of the line the report is about, 1 for the first.
  std::int64_t line_number = 0;

  bool operator==(const NodeReport&) const = default;
};

/// The words of a report after its node number field: "No Server listed",
/// "Invalid connect between node   77 and unknown node  999".
std::string ReportWords(const NodeReport& report);

/// Appends the whole report line as the console and the tree file show it:
/// "<Error> Node   37: No Server listed", "<Error> Node %10000 : Node number out of range".
void AppendReportLine(std::string& out, const NodeReport& report);

/// The whole report line, as AppendReportLine makes it.
std::string ReportLine(const NodeReport& report);

/// Where the reports of bad node lines go, in the order they are made.
class Reporter {
 public:
  virtual ~Reporter() = default;
  /// One report about the node line of `entry`; `site` names the report's place for a failure
  /// to write it.
  virtual void Report(const Entry& entry, const NodeReport& report, Site site) = 0;
};

/// Where the run writes what the operator reads: the console, and the tree file "net_tree.txt"
/// in the same words. A report goes first to the console as a line of its own, then as one line
/// of the tree file.
class RunOutput : public Reporter {
 public:
  RunOutput(Console& shown_on, OutputFile& written_to) : console(shown_on), tree_file(written_to) {}
  void Report(const Entry& entry, const NodeReport& report, Site site) override;

  Console& console;
  OutputFile& tree_file;

 private:
  std::string line_;  // reused for every report line
};

/// The reports of a run that writes no file: each a line of its own on the console, counted.
class ConsoleReporter : public Reporter {
 public:
  explicit ConsoleReporter(Console& console) : console_(console) {}
  void Report(const Entry& entry, const NodeReport& report, Site site) override;
  std::int64_t count() const { return count_; }

 private:
  Console& console_;
  std::int64_t count_ = 0;
  std::string line_;  // reused for every report line
};

/// A report as it was made: the entry of the node line it is about, and the report.
struct KeptReport {
  Entry entry;
  NodeReport report;
};

/// Hands every report on to `next`, and keeps a copy of it in `kept`.
class KeepingReporter : public Reporter {
 public:
  KeepingReporter(Reporter& next, std::vector<KeptReport>& kept) : next_(next), kept_(kept) {}
  void Report(const Entry& entry, const NodeReport& report, Site site) override;

 private:
  Reporter& next_;
  std::vector<KeptReport>& kept_;
};

}  // namespace net_tree
