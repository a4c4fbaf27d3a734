// What every HTML page of the program shares: the head with its policy, style sheet and title,
// the heading with the list's name and date, and the end with the maker and the script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace net_tree {

/// What a page shows beside what it is made of.
struct PageOptions {
  /// The page's heading and title: the keeper's own, or the system's.
  std::string_view heading;
  /// The system's own title, which the page names as its maker.
  std::string_view maker;
  /// When the list was last modified, in seconds since 1970 (UTC); 0 for no date.
  std::int64_t list_modified = 0;
  /// False: no listing (the free text of columns 6-59 of a node line) anywhere on the page.
  bool with_listing = true;
};

/// The most bytes that an item of a page (a node of its tree, a report, a line of its node
/// list) takes beside the text from its list: its tags, numbers and fixed words.
inline constexpr std::size_t kMaxItemMarkupBytes = 512;

/// The most bytes that BeginPage and EndPage write with `options`, and the figures and legends
/// of a page beside them.
std::size_t PageFrameBytes(const PageOptions& options);

/// The page up to its <main>: the head, whose Content-Security-Policy lets in the page's own
/// style sheet and script by their SHA-256 hashes and nothing else (no file, host, font or
/// image is ever fetched), and the heading, then "The node list of 2027-01-03 11:42 UTC". The
/// page names no path, so that a list shows the same wherever it is.
void BeginPage(std::string& html, const PageOptions& options);

/// The rest of the page from the end of its <main>: the maker, the script, the end.
void EndPage(std::string& html, const PageOptions& options);

}  // namespace net_tree
