/*
 * Computes a SHA-256 digest and writes it as a quoted source for a Content-Security-Policy. Sha256
 * cuts the bytes into 64-byte blocks and has Compress fold each into an eight-word state. That
 * state is all that passes from block to block, so the blocks must go through in order, the padded
 * one last. Base64 then turns the 32 digest bytes into 44 characters, which Sha256Source puts in
 * quotes.
 */
#include "render/content_hash.h"

#include <bit>
#include <cstddef>

namespace net_tree {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The first 32 bits of the fractional parts of the square roots of the first 8 primes.
constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::size_t kBlockSize = 64;

using Block = std::array<std::uint8_t, kBlockSize>;
using State = std::array<std::uint32_t, 8>;

// Folds one full block into `state`. The sums rely on unsigned 32-bit words wrapping around, as
// the algorithm adds modulo 2^32.
void Compress(State& state, const Block& block) {
  std::array<std::uint32_t, 64> schedule{};
  for (std::size_t i = 0; i < 16; ++i) {
    // Words are read high byte first: "abc" and its padding byte 0x80 give 0x61626380. Each byte
    // is widened before the shift, since a promoted int could overflow at 24 bits.
    schedule[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
                  std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
  }
  // Each later word mixes four earlier ones; the farthest lies 16 back, so the loop can start only
  // once the first 16 are filled.
  for (std::size_t i = 16; i < 64; ++i) {
    const std::uint32_t s0 =
        std::rotr(schedule[i - 15], 7) ^ std::rotr(schedule[i - 15], 18) ^ (schedule[i - 15] >> 3);
    const std::uint32_t s1 =
        std::rotr(schedule[i - 2], 17) ^ std::rotr(schedule[i - 2], 19) ^ (schedule[i - 2] >> 10);
    schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
  }
  State work = state;
  for (std::size_t i = 0; i < 64; ++i) {
    const std::uint32_t e = work[4];
    const std::uint32_t a = work[0];
    const std::uint32_t sum1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    const std::uint32_t choice = (e & work[5]) ^ (~e & work[6]);
    const std::uint32_t first = work[7] + sum1 + choice + kRoundConstants[i] + schedule[i];
    const std::uint32_t sum0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    const std::uint32_t majority = (a & work[1]) ^ (a & work[2]) ^ (work[1] & work[2]);
    const std::uint32_t second = sum0 + majority;
    // Runs from the top down, so that each word is copied before it is overwritten. Afterwards
    // work[4] holds the former work[3], to which `first` is added, and work[0] is free for the new
    // value.
    for (std::size_t j = 7; j > 0; --j) work[j] = work[j - 1];
    work[4] += first;
    work[0] = first + second;
  }
  // The rounds worked on a copy because the state from before them is added back here.
  for (std::size_t i = 0; i < state.size(); ++i) state[i] += work[i];
}

constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::array<std::uint8_t, 32>& bytes) {
  std::string text;
  std::size_t i = 0;
  // Ten groups of three bytes give 40 digits and leave `i` at 30.
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                                std::uint32_t{bytes[i + 2]};
    for (int shift = 18; shift >= 0; shift -= 6) text += kBase64Digits[(group >> shift) & 0x3F];
  }
  // 32 bytes leave two: three digits and one "=".
  const std::uint32_t rest = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8;
  // The 16 bits left stand at the top of a 24-bit group. Shifts 18, 12 and 6 take them, the last
  // digit filled up with two zero bits; with the "=" the text has 44 characters.
  for (int shift = 18; shift >= 6; shift -= 6) text += kBase64Digits[(rest >> shift) & 0x3F];
  text += '=';
  return text;
}

}  // namespace

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
  State state = kInitialState;
  Block block{};
  std::size_t filled = 0;
  for (const char c : bytes) {
    block[filled++] = static_cast<std::uint8_t>(c);
    if (filled == kBlockSize) {
      Compress(state, block);
      filled = 0;
    }
  }
  // The padding: a 1 bit, zeros, and the length in bits in the last eight bytes of a block.
  block[filled++] = 0x80;
  // `filled` already counts the 0x80 byte. A message of 55 bytes gives 56, and the length still
  // fits; one of 56 gives 57, so this block is filled with zeros and the length goes into another.
  if (filled > kBlockSize - 8) {
    while (filled < kBlockSize) block[filled++] = 0;
    Compress(state, block);
    filled = 0;
  }
  while (filled < kBlockSize - 8) block[filled++] = 0;
  // Widened before multiplying, so that the count of bits does not wrap in a 32-bit size_t.
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  for (int shift = 56; shift >= 0; shift -= 8) {
    block[filled++] = static_cast<std::uint8_t>(bits >> shift);
  }
  Compress(state, block);
  std::array<std::uint8_t, 32> digest{};
  for (std::size_t i = 0; i < state.size(); ++i) {
    for (std::size_t j = 0; j < 4; ++j) {
      // High byte first, as the words were read: j = 0 shifts by 24, j = 3 by 0.
      digest[4 * i + j] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * j));
    }
  }
  return digest;
}

std::string Sha256Source(std::string_view text) { return "'sha256-" + Base64(Sha256(text)) + "'"; }

}  // namespace net_tree
