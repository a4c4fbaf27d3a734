// The node list reader: node lines of "bbslist.net" up to the end marker line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/encoding_signs.h"
#include "nodelist/node_table.h"
#include "nodelist/report.h"
#include "platform/files.h"

namespace net_tree {

/// What a read of the node list keeps beside the entries it puts in the table and the count of
/// its node lines.
enum class Keep : std::uint8_t {
  /// Nothing more, so that the memory of the draw run does not grow with the lines it rejects.
  kCountsOnly,
  /// Every report and the text of every node line, at most kMaxKeptNodeLines of them: what the
  /// reviews and the documents show. The reader keeps the texts; the reports are kept where
  /// they are received, since tracing makes reports too.
  kReportsAndLines,
};

/// How the bytes of a node list are read.
enum class ListEncoding : std::uint8_t {
  /// As they are: CP437 with CR line ends, the list's own format.
  kCp437,
  /// As UTF-8, the way today's editors save a list: a leading byte-order mark skipped, LF or CR
  /// LF line ends, and each line converted to CP437 before its columns are taken.
  kUtf8,
};

/// The most node lines a read that keeps their texts takes. The reviews and the documents keep
/// every node line and its report in memory, and rejected lines never fill the node table: this
/// keeps the dearest list to hold and write (every line reported, every byte escaped) within
/// 256 MiB, fifty times the node table's 1000 entries by default and over four times the most
/// it can take (kMaxNodeCapacity). A count of lines, not bytes: one-byte lines cost the most per
/// byte.
inline constexpr std::int64_t kMaxKeptNodeLines = 50000;
static_assert(kMaxKeptNodeLines > std::int64_t{4} * kMaxNodeCapacity);

/// The node lines a read went through.
struct NodeLines {
  std::int64_t count = 0;
  /// The text of every node line as read (CP437), that of line N at N - 1; empty unless the
  /// read kept them.
  std::vector<std::string> texts;
};

/// The characters of `line` in columns `first` to `last` (1-based), as many as are there.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

/// Reads node lines from `node_list` until the end marker line ("!EOF" in columns 1-4),
/// building, classifying and validating one entry per line, which carries the line's number;
/// reports go to `reporter`. Gives the node lines read, the end marker line not counted, with
/// their texts when `keep` is Keep::kReportsAndLines. Throws Failure kInputPastEnd when the file
/// ends before the end marker line, and Failure kDeviceIoError when the file changed while it
/// was read (its size or modification time is not what it was at the open). A read that keeps
/// the texts of more than kMaxKeptNodeLines node lines throws Failure kIndexOutOfRange
/// (kNodeListTooLong) before the line past the limit is handled.
NodeLines ReadNodeList(InputFile& node_list, Reporter& reporter, NodeTable& table, Keep keep);

/// ReadNodeList, noting in `signs`, line by line before each line is handled, the signs of a
/// list that a UTF-8 editor saved; a reporter can so tell whether the line it hears about holds
/// UTF-8.
/// A list read as `encoding` says whose character CP437 cannot show throws Failure
/// kDeviceIoError at kCharacterNotInCp437, and a byte that is not UTF-8 at kNotUtf8, each
/// naming the line and the column.
NodeLines ReadNodeList(InputFile& node_list, Reporter& reporter, NodeTable& table, Keep keep,
                       EncodingSigns& signs, ListEncoding encoding = ListEncoding::kCp437);

}  // namespace net_tree
