/*
 * Reads only the top object of a binary property list and answers it as UTF-8 when it is an ASCII
 * or UTF-16 string. The 32-byte trailer gives the offset table and the top object's index, and the
 * table gives that object's offset. The object's marker byte gives its type and length; when the
 * length nibble is 0xF, a following integer object holds the length.
 */
#include "platform/files/binary_plist.hpp"

#include "platform/core/big_endian.hpp"
#include "platform/text/mac_roman.hpp"

#include <string_view>

namespace vigil::files {
namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr size_t kTrailerSize = 32;

// The length of an object whose marker's low nibble is 0xF: an integer object follows.
std::optional<uint64_t> ExtendedLength(std::span<const uint8_t> bytes, size_t *at) {
  if (*at >= bytes.size() || (bytes[*at] & 0xF0) != 0x10) return std::nullopt;
  // The integer marker's low nibble is a power of two: 0x13 means an 8-byte length, and 0x14 or
  // higher is refused by the width check.
  const size_t width = size_t{1} << (bytes[*at] & 0x0F);
  if (width > 8 || bytes.size() - *at - 1 < width) return std::nullopt;
  const uint64_t length = ReadBigEndian(bytes.data() + *at + 1, width);
  *at += 1 + width;
  return length;
}

}  // namespace

std::optional<std::string> StringFromBinaryPlist(std::span<const uint8_t> bytes) {
  if (bytes.size() < kMagic.size() + kTrailerSize ||
      std::string_view(reinterpret_cast<const char *>(bytes.data()), kMagic.size()) != kMagic) {
    return std::nullopt;
  }
  const uint8_t *trailer = bytes.data() + bytes.size() - kTrailerSize;
  const size_t offsetSize = trailer[6];
  const uint64_t objectCount = ReadBigEndian(trailer + 8, 8);
  const uint64_t topObject = ReadBigEndian(trailer + 16, 8);
  const uint64_t tableOffset = ReadBigEndian(trailer + 24, 8);
  const size_t tableEnd = bytes.size() - kTrailerSize;
  // The top object's table entry must end before the trailer. For PlistString("Quarterly") the
  // table is at 18 and tableEnd is 19, so (19 - 18) / 1 = 1 entry, which holds index 0.
  if (offsetSize == 0 || offsetSize > 8 || topObject >= objectCount || tableOffset > tableEnd ||
      (tableEnd - tableOffset) / offsetSize <= topObject) {
    return std::nullopt;
  }
  size_t at = ReadBigEndian(bytes.data() + tableOffset + topObject * offsetSize, offsetSize);
  if (at < kMagic.size() || at >= tableOffset) return std::nullopt;
  // Objects are read only from below the offset table, so a string length cannot run into the
  // table or the trailer.
  const std::span<const uint8_t> objects = bytes.first(tableOffset);

  const uint8_t marker = objects[at++];
  uint64_t length = marker & 0x0F;
  if (length == 0x0F) {
    const auto extended = ExtendedLength(objects, &at);
    if (!extended) return std::nullopt;
    length = *extended;
  }
  const size_t available = objects.size() - at;
  std::string out;
  switch (marker & 0xF0) {
    case 0x50:  // ASCII
      if (length > available) return std::nullopt;
      out.assign(reinterpret_cast<const char *>(objects.data() + at), length);
      return out;
    case 0x60:  // UTF-16, big-endian
      if (length > available / 2) return std::nullopt;
      for (uint64_t i = 0; i < length; ++i) {
        char32_t unit = static_cast<char32_t>(ReadBigEndian(objects.data() + at + 2 * i, 2));
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
          const auto low = static_cast<char32_t>(ReadBigEndian(objects.data() + at + 2 * i + 2, 2));
          if (low >= 0xDC00 && low < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            ++i;
          }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;  // a lone surrogate
        vigil::text::AppendUtf8(out, unit);
      }
      return out;
    default:
      return std::nullopt;
  }
}

}  // namespace vigil::files
