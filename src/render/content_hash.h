// The hash by which a Content-Security-Policy names an inline script or style sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace net_tree {

/// The SHA-256 digest of `bytes`.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

/// The policy's source for `text`: "'sha256-" + the base64 of its SHA-256 digest + "'".
std::string Sha256Source(std::string_view text);

}  // namespace net_tree
