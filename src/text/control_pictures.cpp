#include "text/control_pictures.h"

namespace net_tree {

namespace {

constexpr unsigned char kDelete = 0x7F;

// The UTF-8 of U+2400 to U+243F: "\xE2\x90" and 0x80 plus the offset from U+2400.
constexpr char kPictureLead[] = "\xE2\x90";
constexpr unsigned char kFirstPictureTrail = 0x80;
constexpr unsigned char kDeletePictureOffset = 0x21;  // U+2421

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == kDelete; }

}  // namespace

std::string ControlsAsPictures(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControl(byte)) {
      shown.push_back(c);
      continue;
    }
    const unsigned char offset = byte == kDelete ? kDeletePictureOffset : byte;
    shown.append(kPictureLead);
    shown.push_back(static_cast<char>(kFirstPictureTrail + offset));
  }
  return shown;
}

}  // namespace net_tree
