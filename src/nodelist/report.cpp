/*
 * Turns a report held as data into one line of words and sends it to the outputs. AppendWords
 * picks the words by kind, AppendReportLine puts the prefix and the node number field before them,
 * and the two reporters that print build that line in a string they reuse. KeepingReporter makes
 * no words: it passes the report on and stores it.
 */
#include "nodelist/report.h"

#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

// Every report starts with these words and the node number field of the line's node.
constexpr std::string_view kReportPrefix = "<Error> Node ";

void AppendWords(std::string& out, const NodeReport& report) {
  switch (report.kind) {
    case ReportKind::kNoServer:
      out += "No Server listed";
      return;
    case ReportKind::kOutOfRange:
      out += "Node number out of range";
      return;
    case ReportKind::kDuplicate:
      out += "Duplicated in the BBSLIST";
      return;
    case ReportKind::kUnknownServer:
      out += "Invalid connect between node ";
      AppendNodeNumber(out, report.connecting_node);
      out += " and unknown node ";
      AppendNodeNumber(out, report.other_node);
      return;
    case ReportKind::kCircular:
      out += "Circular connect through node ";
      AppendNodeNumber(out, report.other_node);
      return;
  }
}

}  // namespace

std::string ReportWords(const NodeReport& report) {
  std::string words;
  AppendWords(words, report);
  return words;
}

void AppendReportLine(std::string& out, const NodeReport& report) {
  out += kReportPrefix;
  AppendNodeNumber(out, report.node_number);
  out += ": ";
  AppendWords(out, report);
}

std::string ReportLine(const NodeReport& report) {
  std::string line;
  AppendReportLine(line, report);
  return line;
}

void RunOutput::Report(const Entry& /*entry*/, const NodeReport& report, Site site) {
  // AppendReportLine only adds, so without clearing, the previous report's words would stand
  // before this one's.
  line_.clear();
  AppendReportLine(line_, report);
  console.Write(line_);
  console.EndLine();
  tree_file.WriteLine(line_, site);
}

void ConsoleReporter::Report(const Entry& /*entry*/, const NodeReport& report, Site /*site*/) {
  line_.clear();
  AppendReportLine(line_, report);
  console_.Write(line_);
  console_.EndLine();
  // Counted after the line has gone out: a throw before this leaves the count as it was.
  ++count_;
}

void KeepingReporter::Report(const Entry& entry, const NodeReport& report, Site site) {
  // Handing on comes first: if `next_` throws, the report is not kept.
  next_.Report(entry, report, site);
  kept_.push_back({entry, report});
}

}  // namespace net_tree
