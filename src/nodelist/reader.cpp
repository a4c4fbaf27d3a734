#include "nodelist/reader.h"

#include <string>
#include <utility>

#include "nodelist/modem.h"
#include "nodelist/numeric_field.h"
#include "nodelist/validation.h"
#include "text/cp437.h"
#include "text/layout.h"

namespace net_tree {

namespace {

constexpr std::string_view kEndMarker = "!EOF";

// Exactly "!EOF" in columns 1-4, whatever follows; " !EOF" and "!eof" are node lines.
bool IsEndMarkerLine(std::string_view line) { return line.starts_with(kEndMarker); }

Entry EntryFromLine(std::string_view line, std::int64_t line_number, std::int64_t file_line) {
  Entry entry;
  entry.line_number = line_number;
  entry.file_line = file_line;
  entry.node_number = ParseNumericField(Columns(line, 2, 5), Site::kNodeNumberField);
  // The root's server column is never read, so whatever it holds cannot fail.
  if (entry.node_number != kRootNodeNumber) {
    entry.server = ParseNumericField(Columns(line, 71, 74), Site::kServerField);
  }
  entry.modem_code = ClassifyModem(Columns(line, 60, 65));
  return entry;
}

void HandleNodeLine(Reporter& reporter, NodeTable& table, std::string_view line,
                    std::int64_t line_number, std::int64_t file_line) {
  // A full table fails on any further node line, even one that would be rejected.
  table.CheckRoom(Site::kAddEntry);
  const Entry entry = EntryFromLine(line, line_number, file_line);
  if (ValidateEntry(reporter, table, entry) == Verdict::kAccepted) table.Append(entry);
}

// The node list ended before its end marker line.
[[noreturn]] void ThrowPastEnd(const InputFile& node_list, Site site) {
  // The commonest cause: a list saved with LF line ends, which reads as a few long lines.
  if (node_list.HasLineFeedEndsOnly()) {
    throw Failure(ErrorNumber::kInputPastEnd, site,
                  node_list.name() +
                      ": no end marker line; this file has LF line ends only, and lines must "
                      "end in CR or CR LF");
  }
  throw Failure(ErrorNumber::kInputPastEnd, site,
                node_list.name() + ": read past the end of the file");
}

[[noreturn]] void ThrowTooLong(const InputFile& node_list) {
  const std::string limit = std::to_string(kMaxKeptNodeLines);
  throw Failure(ErrorNumber::kIndexOutOfRange, Site::kNodeListTooLong,
                node_list.name() + ": more than " + limit +
                    " node lines; the reviews and documents read at most " + limit);
}

// Keeps the text of one more node line, while there is room for it.
void KeepLineText(const InputFile& node_list, std::vector<std::string>& line_texts,
                  std::string_view line) {
  if (line_texts.size() >= static_cast<std::size_t>(kMaxKeptNodeLines)) ThrowTooLong(node_list);
  line_texts.emplace_back(line);
}

// The next line of the node list, which must have one: the end marker line is still to come.
void ReadNodeLine(InputFile& node_list, std::string_view& line, Site site) {
  if (!node_list.ReadLine(line, site)) ThrowPastEnd(node_list, site);
}

// The lines of a list read as UTF-8, each as CP437; those of a CP437 list as they are.
struct Utf8Lines {
  const InputFile& node_list;
  ListEncoding encoding;
  std::string converted;

  std::string_view AsCp437(std::string_view line) {
    if (encoding == ListEncoding::kCp437) return line;
    Cp437Conversion conversion = Utf8ToCp437(line);
    if (conversion.failed_column != 0) ThrowUnconverted(conversion);
    converted = std::move(conversion.cp437);
    return converted;
  }

  [[noreturn]] void ThrowUnconverted(const Cp437Conversion& conversion) const {
    const std::string where = node_list.name() + ":" + std::to_string(node_list.FileLine()) +
                              ": column " + std::to_string(conversion.failed_column) + ": ";
    if (conversion.malformed) {
      throw Failure(ErrorNumber::kDeviceIoError, Site::kNotUtf8,
                    where + "not UTF-8; read the list without --encoding=utf-8");
    }
    throw Failure(ErrorNumber::kDeviceIoError, Site::kCharacterNotInCp437,
                  where + "a character that CP437 cannot show");
  }
};

// The byte-order mark has a notice of its own; what follows it may hold UTF-8 too.
void NoteUtf8Line(EncodingSigns& signs, std::string_view line, std::int64_t line_number) {
  const bool after_mark = line_number == 1 && signs.byte_order_mark;
  if (HoldsUtf8Sequence(after_mark ? line.substr(kByteOrderMarkSize) : line)) {
    signs.utf8_lines.push_back(line_number);
  }
}

}  // namespace

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first == 0 || last < first || line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

NodeLines ReadNodeList(InputFile& node_list, Reporter& reporter, NodeTable& table, Keep keep) {
  EncodingSigns signs;
  return ReadNodeList(node_list, reporter, table, keep, signs);
}

NodeLines ReadNodeList(InputFile& node_list, Reporter& reporter, NodeTable& table, Keep keep,
                       EncodingSigns& signs, ListEncoding encoding) {
  if (encoding == ListEncoding::kUtf8) node_list.EndLinesAtLineFeeds();
  // Each line is handled before the next is read.
  std::string_view line;
  NodeLines node_lines;
  Utf8Lines utf8_lines{node_list, encoding, {}};
  ReadNodeLine(node_list, line, Site::kReadFirstNodeLine);
  if (encoding == ListEncoding::kUtf8 && StartsWithByteOrderMark(line)) {
    line.remove_prefix(kByteOrderMarkSize);
  }
  signs.byte_order_mark = StartsWithByteOrderMark(line);
  line = utf8_lines.AsCp437(line);
  while (!IsEndMarkerLine(line)) {
    ++node_lines.count;
    // A converted line is CP437, whatever its bytes look like.
    if (encoding == ListEncoding::kCp437) NoteUtf8Line(signs, line, node_lines.count);
    if (keep == Keep::kReportsAndLines) KeepLineText(node_list, node_lines.texts, line);
    HandleNodeLine(reporter, table, line, node_lines.count, node_list.FileLine());
    ReadNodeLine(node_list, line, Site::kReadNextNodeLine);
    line = utf8_lines.AsCp437(line);
  }
  // A list rewritten or added to while it was read may have given lines of two versions.
  node_list.CheckUnchangedSinceOpen(Site::kNodeListChanged);
  return node_lines;
}

}  // namespace net_tree
