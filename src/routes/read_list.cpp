/*
 * Reads a node list into a ReadList, prunes the nodes whose routes fail, and adds notices on
 * encoding or line ends that may explain the reports. Reports from reading and from tracing both
 * pass through one Utf8ReportNoter, which remembers what the notices need and hands them on, by
 * way of a KeepingReporter when they are to be kept. ReadAndPruneList does not fill the tree;
 * TreeListings has nothing to list until that is done.
 */
#include "routes/read_list.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "nodelist/encoding_signs.h"
#include "nodelist/listing.h"
#include "routes/tracing.h"

namespace net_tree {

namespace {

// Hands every report on, noting the first line of the file among the reported node lines
// that hold UTF-8: the likeliest reason that its columns were misread.
class Utf8ReportNoter final : public Reporter {
 public:
  Utf8ReportNoter(Reporter& next, const EncodingSigns& signs) : next_(next), signs_(signs) {}
  void Report(const Entry& entry, const NodeReport& report, Site site) override {
    if (signs_.HoldsUtf8(report.line_number)) {
      first_file_line_ = std::min(first_file_line_.value_or(report.file_line), report.file_line);
    }
    any_report_ = true;
    next_.Report(entry, report, site);
  }
  std::optional<std::int64_t> first_file_line() const { return first_file_line_; }
  bool any_report() const { return any_report_; }

 private:
  Reporter& next_;
  // A reference, since the signs are still empty when the noter is made; a line has to be marked
  // in them before its report arrives.
  const EncodingSigns& signs_;
  std::optional<std::int64_t> first_file_line_;
  bool any_report_ = false;
};

std::vector<std::string> Notices(const std::string& name, const EncodingSigns& signs,
                                 std::optional<std::int64_t> first_utf8_report,
                                 bool reports_behind_line_feeds) {
  std::vector<std::string> notices;
  if (signs.byte_order_mark) {
    notices.push_back(
        name +
        ": starts with a UTF-8 byte-order mark; save it as CP437 without one, or run with "
        "--encoding=utf-8");
  }
  if (first_utf8_report) {
    notices.push_back(name + ":" + std::to_string(*first_utf8_report) +
                      ": a reported line holds UTF-8 characters, whose bytes shift its columns; "
                      "save the list as CP437, or run with --encoding=utf-8");
  }
  if (reports_behind_line_feeds) {
    notices.push_back(name +
                      ": this file has LF line ends only, which run its lines together; lines "
                      "must end in CR or CR LF");
  }
  return notices;
}

}  // namespace

std::string ListingOfLine(const ReadList& list, std::int64_t line_number) {
  if (line_number < 1 || static_cast<std::size_t>(line_number) > list.line_texts.size()) return {};
  return ListingOf(list.line_texts[static_cast<std::size_t>(line_number - 1)]);
}

std::string ListingOfNode(const ReadList& list, std::int16_t node_number) {
  const std::int16_t index = list.table.IndexOf(node_number);
  return index == 0 ? std::string() : ListingOfLine(list, list.table.at(index).line_number);
}

std::vector<std::string> TreeListings(const ReadList& list) {
  std::vector<std::string> listings;
  listings.reserve(list.tree.nodes().size());
  for (const TreeModelNode& node : list.tree.nodes()) {
    // A node without a listing still adds an empty one, so that each listing has the index of its
    // node in the tree.
    listings.push_back(ListingOfNode(list, node.node_number));
  }
  return listings;
}

ReadList ReadAndPruneList(InputFile list, std::string shown_name, NodeTable table,
                          Reporter& reporter, Keep keep, ListEncoding encoding) {
  // The values go by position and must follow the order of ReadList's members. The name and the
  // table are moved from here, so later steps use those in `read`.
  ReadList read{std::move(shown_name),
                list.StampAtOpen().modified_seconds,
                0,
                {},
                std::move(table),
                {},
                {},
                {}};
  // Declared outside the conditional so that the reporter lives until the function ends: the noter
  // goes on using it during tracing.
  std::optional<KeepingReporter> keeping;
  Reporter& reports_to =
      keep == Keep::kReportsAndLines ? keeping.emplace(reporter, read.reports) : reporter;
  EncodingSigns signs;
  Utf8ReportNoter noter(reports_to, signs);
  NodeLines node_lines = ReadNodeList(list, noter, read.table, keep, signs, encoding);
  read.node_lines = node_lines.count;
  read.line_texts = std::move(node_lines.texts);
  const bool line_feed_ends_only = list.HasLineFeedEndsOnly();
  list.Close(Site::kCloseNodeList);
  // Tracing needs the table and the noter but not the file, which is closed by now.
  TraceAndPruneRoutes(noter, read.table);
  // Built after tracing, whose reports count as well. A list with LF line ends only that gave no
  // report gets no notice of them.
  read.notices = Notices(read.shown_name, signs, noter.first_file_line(),
                         line_feed_ends_only && noter.any_report());
  return read;
}

}  // namespace net_tree
