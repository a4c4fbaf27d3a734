#include "nodelist/report.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "text/fields.h"
#include "text/layout.h"

namespace net_tree {

namespace {

// Every report starts with these words and the node number field of the line's node.
constexpr std::string_view kReportPrefix = "<Error> Node ";

// A report line is made in an array of this size and appended at once, as a list of 10,000
// lines may have as many reports: the prefix, three number fields and the longest words fit.
// Against appends piece by piece: 1.2 of 23.8 million instructions, 0.5 to 1 % of a loop run
// of 10,000 lines (paired, within the noise).
constexpr std::size_t kReportLineRoom = 128;
static_assert(kReportPrefix.size() + std::string_view(": Invalid connect between node ").size() +
                      std::string_view(" and unknown node ").size() +
                      3 * NumberFieldRoom(kNodeNumberWidth) <=
                  kReportLineRoom,
              "the longest report line fits its array");

char* PutText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* PutNodeNumber(char* out, std::int16_t node_number) {
  return PutNumberField(out, node_number, kNodeNumberWidth);
}

char* PutWords(char* out, const NodeReport& report) {
  switch (report.kind) {
    case ReportKind::kNoServer:
      return PutText(out, "No Server listed");
    case ReportKind::kOutOfRange:
      return PutText(out, "Node number out of range");
    case ReportKind::kDuplicate:
      return PutText(out, "Duplicated in the BBSLIST");
    case ReportKind::kUnknownServer:
      out = PutText(out, "Invalid connect between node ");
      out = PutNodeNumber(out, report.connecting_node);
      out = PutText(out, " and unknown node ");
      return PutNodeNumber(out, report.other_node);
    case ReportKind::kCircular:
      out = PutText(out, "Circular connect through node ");
      return PutNodeNumber(out, report.other_node);
  }
  return out;
}

// Appends what `put` writes into an array of kReportLineRoom bytes and gives the end of.
template <typename Put>
void AppendPut(std::string& out, Put put) {
  std::array<char, kReportLineRoom> line;
  const char* const end = put(line.data());
  out.append(line.data(), static_cast<std::size_t>(end - line.data()));
}

}  // namespace

std::string ReportWords(const NodeReport& report) {
  std::string words;
  AppendPut(words, [&](char* out) { return PutWords(out, report); });
  return words;
}

void AppendReportLine(std::string& out, const NodeReport& report) {
  AppendPut(out, [&](char* line) {
    char* const number = PutText(line, kReportPrefix);
    return PutWords(PutText(PutNodeNumber(number, report.node_number), ": "), report);
  });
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

void KeepingReporter::Report(const Entry& entry, const NodeReport& report, Site site) {
  // Handing on comes first: if `next_` throws, the report is not kept.
  next_.Report(entry, report, site);
  kept_.push_back({entry, report});
}

}  // namespace net_tree
