// Reports of bad entries: where they go, and the two outputs every report and the tree go to in
// a run that draws the tree.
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

/// Where the reports of bad entries go, in the order they are made.
class Reporter {
 public:
  virtual ~Reporter() = default;
  /// One report about `entry`, in the words of `line` ("<Error> Node    7: No Server listed");
  /// `site` names the report's place for a failure to write it.
  virtual void Report(const Entry& entry, std::string_view line, Site site) = 0;
};

/// Where the run writes what the operator reads: the console, and the tree file "net_tree.txt"
/// in the same words. A report goes first to the console as a line of its own, then as one line
/// of the tree file.
class RunOutput : public Reporter {
 public:
  RunOutput(Console& shown_on, OutputFile& written_to) : console(shown_on), tree_file(written_to) {}
  void Report(const Entry& entry, std::string_view line, Site site) override;

  Console& console;
  OutputFile& tree_file;
};

/// The reports of a run that writes no file: each a line of its own on the console, counted.
class ConsoleReporter : public Reporter {
 public:
  explicit ConsoleReporter(Console& console) : console_(console) {}
  void Report(const Entry& entry, std::string_view line, Site site) override;
  std::int64_t count() const { return count_; }

 private:
  Console& console_;
  std::int64_t count_ = 0;
};

/// A report as it was made: the entry it is about, and its line.
struct KeptReport {
  Entry entry;
  std::string line;
};

/// Hands every report on to `next`, and keeps a copy of it in `kept`.
class KeepingReporter : public Reporter {
 public:
  KeepingReporter(Reporter& next, std::vector<KeptReport>& kept) : next_(next), kept_(kept) {}
  void Report(const Entry& entry, std::string_view line, Site site) override;

 private:
  Reporter& next_;
  std::vector<KeptReport>& kept_;
};

/// Starts `report` afresh with "<Error> Node " and the node number field ("<Error> Node    7").
void StartNodeReport(std::string& report, std::int16_t node_number);

}  // namespace net_tree
