#include "render/tree_dot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "nodelist/modem.h"
#include "render/tree_layout.h"
#include "text/cp437.h"

namespace net_tree {

namespace {

constexpr std::string_view kHead =
    "digraph \"net_tree\" {\n"
    "  layout=neato;\n"
    "  splines=line;\n"
    "  outputorder=edgesfirst;\n";
constexpr std::string_view kNodeDefaults =
    "  node [shape=box, style=filled, fixedsize=shape, fontname=\"Courier,monospace\", "
    "fontsize=10];\n";
constexpr std::string_view kTail = "}\n";

// The boxes fit their labels in a monospaced font of 10 points: 6 points a character, 12 a line,
// and a margin around them.
constexpr double kPointsPerInch = 72;
constexpr double kCharacterWidth = 6 / kPointsPerInch;
constexpr double kLineHeight = 12 / kPointsPerInch;
constexpr double kSideMargin = 6 / kPointsPerInch;
constexpr double kTopMargin = 4 / kPointsPerInch;
// The legend's table at most takes this much, its title, seven rows and the widest modem type.
constexpr double kLegendWidth = 3.0;
constexpr double kLegendHeight = 2.4;

// The fill of each modem code: the Okabe-Ito colours, told apart by readers with any of the
// common colour vision deficiencies, each dark labels readable on.
struct CodeColour {
  std::string_view code;
  std::string_view colour;
};
constexpr CodeColour kCodeColours[] = {
    {"{D}", "#56B4E9"}, {"{H}", "#E69F00"}, {"{V}", "#009E73"}, {"{C}", "#F0E442"},
    {"{2}", "#CC79A7"}, {"{1}", "#D55E00"}, {"{?}", "#E0E0E0"},
};
// A number that no entry holds has no code.
constexpr std::string_view kNoCodeColour = "#FFFFFF";

std::string_view ColourOf(std::string_view code) {
  for (const CodeColour& colour : kCodeColours) {
    if (colour.code == code) return colour.colour;
  }
  return kNoCodeColour;
}

// Where a text stands: Graphviz reads the backslashes of a tooltip twice, those of a label once.
enum class DotString : std::uint8_t { kLabel, kTooltip };

// Inside a quoted string DOT reads \" as a quote, and Graphviz reads a backslash as the start of
// its own escapes (\n, \N, ...) and an ampersand as the start of an entity (&lt;): each of them
// stands for itself escaped.
std::string DotText(std::string_view utf8, DotString where) {
  const std::string_view backslash = where == DotString::kLabel ? "\\\\" : "\\\\\\\\";
  std::string escaped;
  escaped.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '"':
        escaped += "\\\"";
        break;
      case '\\':
        escaped += backslash;
        break;
      case '&':
        escaped += "&amp;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

// The characters of a UTF-8 text: its bytes that do not continue a character.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The lines of a vertex's label, in UTF-8.
std::vector<std::string> LabelLines(const TreeModelNode& node, std::string_view listing,
                                    DotLabels labels) {
  const std::string number = std::to_string(node.node_number);
  const std::string code = Cp437ToUtf8(node.modem_code);
  if (labels == DotLabels::kNumberAndCode) {
    if (code.empty()) return {number};
    return {number, code};
  }
  std::vector<std::string> lines = {code.empty() ? number : number + " " + code};
  if (!listing.empty()) lines.emplace_back(listing);
  return lines;
}

// As wide as the widest line, and no narrower than four digits, so that the boxes of a tree
// without names are all alike.
BoxSize BoxOf(const std::vector<std::string>& lines) {
  std::size_t widest = 4;
  for (const std::string& line : lines) widest = std::max(widest, CharacterCount(line));
  return {static_cast<double>(widest) * kCharacterWidth + 2 * kSideMargin,
          static_cast<double>(lines.size()) * kLineHeight + 2 * kTopMargin};
}

// A length in inches to a hundredth ("-1.07"), in the same form whatever the locale; made of
// whole hundredths, since printing a floating-point number would bring the tables of its digits
// into the program, and into the pages that every run maps.
void AppendInches(std::string& dot, double inches) {
  const long long hundredths = std::llround(inches * 100);
  const long long whole = hundredths < 0 ? -hundredths : hundredths;
  if (hundredths < 0) dot += '-';
  dot += std::to_string(whole / 100);
  dot += '.';
  dot += static_cast<char>('0' + whole % 100 / 10);
  dot += static_cast<char>('0' + whole % 10);
}

void AppendPosition(std::string& dot, PicturePoint centre) {
  dot += "pos=\"";
  AppendInches(dot, centre.x);
  dot += ',';
  AppendInches(dot, centre.y);
  dot += "!\"";
}

// Quoted, so that the "-" of a negative node number is part of the name.
void AppendVertexId(std::string& dot, std::int16_t node_number) {
  dot += "\"n";
  dot += std::to_string(node_number);
  dot += '"';
}

void AppendVertex(std::string& dot, const TreeModelNode& node,
                  const std::vector<std::string>& lines, BoxSize box, PicturePoint centre,
                  const std::string* listing) {
  dot += "  ";
  AppendVertexId(dot, node.node_number);
  dot += " [label=\"";
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // "\n" is the label's own line break.
    if (line > 0) dot += "\\n";
    dot += DotText(lines[line], DotString::kLabel);
  }
  dot += "\", fillcolor=\"";
  dot += ColourOf(node.modem_code);
  dot += "\", width=";
  AppendInches(dot, box.width);
  dot += ", height=";
  AppendInches(dot, box.height);
  dot += ", ";
  AppendPosition(dot, centre);
  if (listing != nullptr && !listing->empty()) {
    dot += ", tooltip=\"";
    dot += DotText(*listing, DotString::kTooltip);
    dot += '"';
  }
  dot += "];\n";
}

void AppendEdge(std::string& dot, const TreeModelNode& node) {
  dot += "  ";
  AppendVertexId(dot, node.server);
  dot += " -> ";
  AppendVertexId(dot, node.node_number);
  dot += ";\n";
}

// The table of the modem codes, its top left corner at `corner`.
void AppendLegend(std::string& dot, const TreeModel& tree, PicturePoint corner) {
  dot += "  \"legend\" [shape=none, margin=0, fontname=\"Courier,monospace\", fontsize=10, ";
  AppendPosition(dot, {corner.x + kLegendWidth / 2, corner.y - kLegendHeight / 2});
  dot +=
      ", label=<\n"
      "    <table border=\"0\" cellborder=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
      "      <tr><td colspan=\"3\">Modem types</td></tr>\n";
  for (const ModemMeaning& code : ModemLegend()) {
    const auto nodes =
        std::count_if(tree.nodes().begin(), tree.nodes().end(),
                      [&](const TreeModelNode& node) { return node.modem_code == code.code; });
    dot += "      <tr><td bgcolor=\"";
    dot += ColourOf(code.code);
    dot += "\">";
    dot += code.code;
    dot += "</td><td align=\"left\">";
    dot += code.meaning;
    dot += "</td><td align=\"right\">";
    dot += std::to_string(nodes);
    dot += "</td></tr>\n";
  }
  dot += "    </table>>];\n";
}

}  // namespace

std::string FormatTreeAsDot(const TreeModel& tree, std::span<const std::string> listings,
                            DotLabels labels) {
  const std::vector<TreeModelNode>& nodes = tree.nodes();
  const bool with_listings = listings.size() == nodes.size() && !nodes.empty();
  if (!with_listings) labels = DotLabels::kNumberAndCode;
  std::vector<std::vector<std::string>> label_lines;
  std::vector<BoxSize> boxes;
  for (std::size_t place = 0; place < nodes.size(); ++place) {
    label_lines.push_back(
        LabelLines(nodes[place], with_listings ? listings[place] : std::string_view(), labels));
    boxes.push_back(BoxOf(label_lines.back()));
  }
  const std::vector<PicturePoint> centres = LayOutTree(tree, boxes);
  std::string dot(kHead);
  if (!nodes.empty()) {
    double left = centres[0].x;
    double top = centres[0].y;
    for (std::size_t place = 0; place < nodes.size(); ++place) {
      left = std::min(left, centres[place].x - boxes[place].width / 2);
      top = std::max(top, centres[place].y + boxes[place].height / 2);
    }
    AppendLegend(dot, tree, {left, top + kLegendHeight + 2 * kBoxGap});
  }
  // The legend keeps Graphviz's own node attributes; the tree's vertices take these.
  dot += kNodeDefaults;
  for (std::size_t place = 0; place < nodes.size(); ++place) {
    AppendVertex(dot, nodes[place], label_lines[place], boxes[place], centres[place],
                 with_listings ? &listings[place] : nullptr);
    if (nodes[place].above) AppendEdge(dot, nodes[place]);
  }
  dot += kTail;
  return dot;
}

}  // namespace net_tree
