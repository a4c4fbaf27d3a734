// The check of a list that was read: a line for each report, where it stands, and a summary;
// against an older list, which of its reports are new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "nodelist/report.h"
#include "routes/read_list.h"

namespace net_tree {

/// How a check line shows its report.
enum class ReportMark : std::uint8_t {
  kNone,
  /// A report that the older list does not make.
  kNew,
};

/// "bbslist.net:15: <Error> Node   37: No Server listed", with its line end; marked new,
/// "bbslist.net:15: new: <Error> Node   37: No Server listed", the place still first for the
/// editors and annotations that read it.
std::string CheckLine(std::string_view list_name, const NodeReport& report,
                      ReportMark mark = ReportMark::kNone);

/// "bbslist.net: 41 node lines, 33 in the tree, 8 reported", with its line end.
std::string CheckSummary(const ReadList& list);

/// The same against an older list: "bbslist.net: 41 node lines, 33 in the tree, 8 reported,
/// 1 new", with its line end.
std::string CheckSummary(const ReadList& list, std::size_t new_reports);

/// Tells the reports of a list that an older list does not make from those it does, one by
/// one as they are made, as the diff matches them: two reports are the same when they say the
/// same about the same node, wherever their lines stand, and a report made twice where the
/// older list made it once is new the second time.
class NewReportFinder {
 public:
  explicit NewReportFinder(const std::vector<KeptReport>& old_reports);
  /// True when `report` matches none of the older list's reports not matched yet; a report
  /// that matches one uses it up.
  bool IsNew(const NodeReport& report);

 private:
  using ReportKey = std::tuple<ReportKind, std::int16_t, std::int16_t, std::int16_t>;
  std::map<ReportKey, std::size_t> unmatched_;
};

/// The reports of a list that an older list does not make, as the check against it marks them.
struct NewReports {
  /// The older list as the review shows it.
  std::string old_name;
  /// The positions in the list (NodeReport::line_number) of the node lines of the new
  /// reports, ascending.
  std::vector<std::int64_t> lines;

  bool IsNewAt(std::int64_t line_number) const;
};

/// The reports of `list` that `old_list` does not make, told apart by NewReportFinder in the
/// order the list made them, as the check lines are.
NewReports FindNewReports(const ReadList& list, const ReadList& old_list);

}  // namespace net_tree
