/*
 * Looks modem texts up in one constant table and explains their codes in a second, so the views
 * and the span handed out stay valid for the whole run.
 */
#include "nodelist/modem.h"

#include <array>
#include <string_view>

#include "text/fields.h"

namespace net_tree {

namespace {

struct ModemKeyword {
  std::string_view column_text;
  std::string_view code;
};

// Compared in this order; "HST/DS" and "USR/DS" share their code.
constexpr std::array<ModemKeyword, 7> kModemKeywords = {{
    {"HST/DS", "{D}"},
    {"USR/DS", "{D}"},
    {"HST", "{H}"},
    {"V32", "{V}"},
    {"CmpCom", "{C}"},
    {"2400", "{2}"},
    {"1200", "{1}"},
}};

constexpr std::string_view kUnknownModemCode = "{?}";

// A code added to kModemKeywords needs a row here too; its seven keywords give six codes, and the
// unknown one makes seven.
constexpr std::array<ModemMeaning, 7> kModemLegend = {{
    {"{D}", "HST/V32 Dual Standard"},
    {"{H}", "HST"},
    {"{V}", "V32"},
    {"{C}", "CompuCom"},
    {"{2}", "2400"},
    {"{1}", "1200"},
    {kUnknownModemCode, "Unknown"},
}};

}  // namespace

std::string_view ClassifyModem(std::string_view modem_column) {
  const std::string_view trimmed = TrimTrailingBlanks(modem_column);
  for (const ModemKeyword& keyword : kModemKeywords) {
    // The whole text must match, case included: "HST/D" equals neither "HST/DS" nor "HST" and
    // falls through to "{?}".
    if (trimmed == keyword.column_text) return keyword.code;
  }
  return kUnknownModemCode;
}

std::span<const ModemMeaning> ModemLegend() { return kModemLegend; }

}  // namespace net_tree
