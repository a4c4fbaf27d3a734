#include "text/cp437.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/layout.h"

namespace net_tree {

namespace {

// Unicode code points of the CP437 characters 0x80 to 0xFF.
// clang-format off
constexpr std::array<char32_t, 128> kCp437HighHalf = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// The UTF-8 form of one CP437 byte: one byte below 0x80, else two or three (every CP437 code
// point lies below U+10000).
struct Utf8Glyph {
  std::array<char, 3> bytes;
  std::uint8_t length;
};

constexpr Utf8Glyph EncodeUtf8(char32_t code_point) {
  if (code_point < 0x80) return {{static_cast<char>(code_point), 0, 0}, 1};
  if (code_point < 0x800) {
    return {{static_cast<char>(0xC0 | (code_point >> 6)),
             static_cast<char>(0x80 | (code_point & 0x3F)), 0},
            2};
  }
  return {{static_cast<char>(0xE0 | (code_point >> 12)),
           static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)),
           static_cast<char>(0x80 | (code_point & 0x3F))},
          3};
}

constexpr std::array<Utf8Glyph, 256> MakeUtf8ByByte() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (std::size_t byte = 0; byte < 0x80; ++byte) glyphs[byte] = EncodeUtf8(char32_t(byte));
  for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
    glyphs[byte] = EncodeUtf8(kCp437HighHalf[byte - 0x80]);
  }
  return glyphs;
}

constexpr std::array<Utf8Glyph, 256> kUtf8ByByte = MakeUtf8ByByte();

// All three bytes of the glyph are copied, whatever its length: each character has room for
// three.
char* PutOneAsUtf8(char c, char* next) {
  const Utf8Glyph& glyph = kUtf8ByByte[static_cast<unsigned char>(c)];
  std::memcpy(next, glyph.bytes.data(), glyph.bytes.size());
  return next + glyph.length;
}

using Word = std::uint64_t;
constexpr std::size_t kWordSize = sizeof(Word);
constexpr Word kHighBits = 0x8080808080808080;

// How many of the word's bytes, in text order, come before the first one with its high bit set;
// `high_bits` holds those bits only and is not 0.
std::size_t AsciiBytesBefore(Word high_bits) {
  const int bits = std::endian::native == std::endian::little ? std::countr_zero(high_bits)
                                                              : std::countl_zero(high_bits);
  return static_cast<std::size_t>(bits) / 8;
}

Word WordAt(const char* text) {
  Word word;
  std::memcpy(&word, text, kWordSize);
  return word;
}

// Copies `kWords` words of text from `in` to `next` and gives how many of their bytes, from the
// start, are ASCII: all of them when no byte has its high bit set.
template <std::size_t kWords>
std::size_t CopyWordsGivingAscii(const char* in, char* next) {
  Word all_words = 0;
  for (std::size_t word = 0; word < kWords; ++word) {
    const Word copied = WordAt(in + word * kWordSize);
    std::memcpy(next + word * kWordSize, &copied, kWordSize);
    all_words |= copied;
  }
  if ((all_words & kHighBits) == 0) return kWords * kWordSize;
  std::size_t word = 0;
  while ((WordAt(in + word * kWordSize) & kHighBits) == 0) ++word;
  return word * kWordSize + AsciiBytesBefore(WordAt(in + word * kWordSize) & kHighBits);
}

// Converts the text from `in`, `kWords` words at a time, while that many are left: the ASCII
// bytes are copied whole, and the first high byte goes through the table and the copy goes on
// just after it.
template <std::size_t kWords>
void ConvertByWords(const char*& in, const char* end, char*& next) {
  constexpr std::size_t kBytes = kWords * kWordSize;
  while (static_cast<std::size_t>(end - in) >= kBytes) {
    const std::size_t ascii = CopyWordsGivingAscii<kWords>(in, next);
    in += ascii;
    next += ascii;
    if (ascii != kBytes) next = PutOneAsUtf8(*in++, next);
  }
}

}  // namespace

// The console text is mostly ASCII (blanks, digits, names), which UTF-8 keeps as it is: it is
// copied whole words at a time, four while they last (the blanks before a deep tree's nodes are
// long runs), then one, then the word that ends the text, or byte by byte. Whole words are
// copied even when only their first bytes are ASCII: the room for three bytes per character
// covers them, and what follows the ASCII bytes is written over.
// Against a loop per byte: 1.0 of 5.9 million instructions, 1-2 % of a deep 1000-node run.
char* PutCp437AsUtf8(std::string_view cp437, char* next) {
  const char* in = cp437.data();
  const char* const end = in + cp437.size();
  ConvertByWords<4>(in, end, next);
  ConvertByWords<1>(in, end, next);
  // Fewer bytes than a word are left. When the word that ends the text is ASCII, the bytes
  // before them in it are too and were copied as they are: the whole word goes over them.
  // Against the bytes one by one: 0.4 of 18.7 million instructions, 0.7 % of a loop run of
  // 10,000 lines (paired, within the noise; the five devices of that size together hold it
  // under 2.3 of the sort step).
  const auto rest = static_cast<std::size_t>(end - in);
  if (rest > 0 && cp437.size() >= kWordSize && (WordAt(end - kWordSize) & kHighBits) == 0) {
    std::memcpy(next - (kWordSize - rest), end - kWordSize, kWordSize);
    return next + rest;
  }
  while (in != end) next = PutOneAsUtf8(*in++, next);
  return next;
}

namespace {

char AsAscii(char cp437) {
  switch (cp437) {
    case kHorizontal:
      return '-';
    case kVertical:
      return '|';
    case kTee:
    case kBranch:
      return '+';
    case kCorner:
      return '`';
    default:
      return static_cast<unsigned char>(cp437) < 0x80 ? cp437 : '?';
  }
}

}  // namespace

char* PutCp437AsAscii(std::string_view cp437, char* next) {
  for (const char byte : cp437) *next++ = AsAscii(byte);
  return next;
}

namespace {

// The code point of the UTF-8 sequence at the start of `utf8` and its length in bytes; a length
// of 0 for a sequence that is not well formed (overlong, a surrogate, past U+10FFFF, cut off).
struct DecodedCharacter {
  char32_t code_point = 0;
  std::size_t length = 0;
};

DecodedCharacter DecodeUtf8(std::string_view utf8) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || utf8.size() < length) return {};
  char32_t code_point = lead & (0x7FU >> length);
  for (std::size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xC0U) != 0x80U) return {};
    code_point = (code_point << 6) | (byte(at) & 0x3FU);
  }
  constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < kLeast[length] || code_point > 0x10FFFF || surrogate) return {};
  return {code_point, length};
}

// The CP437 byte whose glyph is `code_point`, or 0 when there is none (a code point of 0 is
// itself the byte 0).
char Cp437ByteOf(char32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  for (std::size_t high = 0; high < kCp437HighHalf.size(); ++high) {
    if (kCp437HighHalf[high] == code_point) return static_cast<char>(0x80 + high);
  }
  return 0;
}

}  // namespace

Cp437Conversion Utf8ToCp437(std::string_view utf8) {
  Cp437Conversion conversion;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t column = conversion.cp437.size() + 1;
    const DecodedCharacter decoded = DecodeUtf8(utf8.substr(at));
    if (decoded.length == 0) return {std::move(conversion.cp437), column, true};
    const char cp437 = Cp437ByteOf(decoded.code_point);
    if (cp437 == 0 && decoded.code_point != 0) {
      return {std::move(conversion.cp437), column, false};
    }
    conversion.cp437.push_back(cp437);
    at += decoded.length;
  }
  return conversion;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string utf8(kMaxUtf8PerCp437 * cp437.size(), '\0');
  utf8.resize(static_cast<std::size_t>(PutCp437AsUtf8(cp437, utf8.data()) - utf8.data()));
  return utf8;
}

}  // namespace net_tree
