/*
 * Filters names in place down to the ISO 9660 character set. The directory form then caps the
 * reported length at 12, and the file form rebuilds the name into the 8.3 shape.
 */
#include "lib/text/iso9660_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lib/text/ascii.hpp"

namespace {

constexpr UInt32 kDirectoryMax = 12;
constexpr UInt32 kBaseMax = 8;
constexpr UInt32 kExtension = 3;

// Upper-cases in place and keeps A to Z, 0 to 9 and '_'; returns the length kept.
UInt32 KeepISO9660Characters(char *name, UInt32 length) {
  // kept never passes i, so writing name[kept] only overwrites bytes already read.
  UInt32 kept = 0;
  for (UInt32 i = 0; i < length; ++i) {
    const std::uint8_t c = vigil::ascii::ToUpper(static_cast<std::uint8_t>(name[i]));
    if ((c >= 'A' && c <= 'Z') || vigil::ascii::IsDigit(c) || c == '_') name[kept++] = static_cast<char>(c);
  }
  return kept;
}

}  // namespace

extern "C" void TextRestrictToISO9660Directory(char *name, UInt32 length, UInt32 *outLength) {
  const UInt32 kept = name ? KeepISO9660Characters(name, length) : 0;
  if (outLength) *outLength = std::min(kept, kDirectoryMax);
}

extern "C" void TextRestrictToISO9660(char *name, UInt32 length, UInt32 *outLength) {
  UInt32 n = name ? KeepISO9660Characters(name, length) : 0;
  if (n > kBaseMax + kExtension) {
    // For example, 'longfilename.txt' keeps 15 bytes and becomes 'LONGFILE.TXT'; the source and
    // target ranges may overlap.
    std::memmove(name + kBaseMax + 1, name + n - kExtension, kExtension);
    name[kBaseMax] = '.';
    n = kBaseMax + 1 + kExtension;
  } else if (n >= kExtension) {
    // Shifting the last 3 bytes right by one writes index n, one byte past the kept length.
    std::memmove(name + n - kExtension + 1, name + n - kExtension, kExtension);
    name[n - kExtension] = '.';
    ++n;
  }
  if (outLength) *outLength = n;
}
