/*
 * Implements the small text producers declared in the header. Moving an article runs through one
 * helper, Rearranged, which builds the result in a std::string, so callers can copy it back over
 * their own input. Address and version texts come from IPv4AddressToString and NumVersionToString,
 * and SetPascal turns them into Pascal strings, cutting them at 255 characters. The 16-bit
 * conversions address each unit's bytes one by one, so their output is the same on either host
 * byte order. SmartUnicodeToASCII settles the byte order, builds native units and hands them to
 * ConvertUnicodeToPString.
 */
#include "lib/format/text_generators.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/format/network_addresses.h"
#include "lib/format/version_text.h"
#include "lib/random/random_generators.h"
#include "lib/strings/string_copy.h"
#include "lib/text/ascii.hpp"
#include "lib/text/article_words.hpp"
#include "lib/text/unicode_conversions.h"

namespace {

using vigil::ascii::IsSpace;

constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// sizeof counts the terminator, so the alphabet has 36 characters.
constexpr UInt32 kRandomAlphabetSize = sizeof kRandomAlphabet - 1;

// Bytes above 0x7F stay positive when they are handed to IsSpace.
std::uint8_t At(const char *s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// The rearranged title, or the title itself when it has no leading article.
std::string Rearranged(const char *src) {
  std::size_t begin = 0;
  while (src[begin] && IsSpace(At(src, begin))) ++begin;
  std::size_t end = begin;
  while (src[end] && !IsSpace(At(src, end))) ++end;
  // Only the whole first word is compared, so 'Another Day' stays as it is. A title returned
  // unchanged also keeps its leading spaces, as '  Theory ' does.
  if (!vigil::text::IsArticleWord(src + begin, static_cast<UInt32>(end - begin))) return src;
  std::size_t rest = end;
  while (src[rest] && IsSpace(At(src, rest))) ++rest;
  std::size_t restEnd = rest + std::strlen(src + rest);
  while (restEnd > rest && IsSpace(At(src, restEnd - 1))) --restEnd;
  // For '  a Tale of Two Cities ' the article is [2,3) and the rest starts at 4 and loses its
  // trailing space, giving 'Tale of Two Cities, a'. 'The' alone gives ', The'.
  return std::string(src + rest, restEnd - rest) + ", " + std::string(src + begin, end - begin);
}

void SetPascal(StringPtr dst, const char *text, std::size_t length) {
  const std::size_t n = std::min<std::size_t>(length, 255);
  // memmove, so text may overlap dst.
  std::memmove(dst + 1, text, n);
  dst[0] = static_cast<UInt8>(n);
}

}  // namespace

extern "C" void GenerateRandomText(UInt32 len, char *dst) {
  // A generator nobody seeded answers zeros; seeding it here (only then) keeps
  // the text random without disturbing a caller's own seed.
  R250RandomInit(nullptr);
  for (UInt32 i = 0; i < len; ++i) dst[i] = kRandomAlphabet[R250Random() % kRandomAlphabetSize];
}

extern "C" void RearrangeArticle(const char *src, char *dst) {
  const std::string title = Rearranged(src);
  // The copy is made only after the whole result exists, terminator included, so dst may be src
  // itself.
  std::memmove(dst, title.c_str(), title.size() + 1);
}

extern "C" void PStringRearrangeArticle(StringPtr str) {
  char text[256];
  // Keeping 254 characters lets a title with one space after its article, which grows by one
  // character, still fit: 'the ' plus 250 x becomes 250 x plus ', the', which is 255 characters.
  const std::size_t length = std::min<std::size_t>(str[0], 254);  // a full string loses its last character
  std::memcpy(text, str + 1, length);
  text[length] = '\0';
  const std::string title = Rearranged(text);
  SetPascal(str, title.data(), title.size());
}

extern "C" void IPAddressToString(UInt32 address, StringPtr dst) {
  char text[16];
  IPv4AddressToString(address, text);
  SetPascal(dst, text, std::strlen(text));
}

extern "C" int IPAddressToCString(UInt32 address, char *dst) {
  return std::sprintf(dst, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                      address & 0xFF);
}

extern "C" UInt8 StringToIPAddress(ConstStr255Param str, UInt32 *addressOut, UInt16 *portOut) {
  // The Pascal text is passed as its bytes and its length byte, and the reader's result is
  // narrowed to UInt8.
  return static_cast<UInt8>(TextToIPAddress(reinterpret_cast<const char *>(str + 1), str[0], addressOut, portOut));
}

extern "C" int MACAddressToCString(const UInt8 *mac, char *dst) {
  // Two uppercase hex digits per byte, joined by colons: always 17 characters plus the terminator.
  return std::sprintf(dst, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

extern "C" void NumVersionToPascalString(UInt32 version, StringPtr dst) {
  char text[32];
  NumVersionToString(version, text);
  SetPascal(dst, text, std::strlen(text));
}

extern "C" void ASCIIToUnicode(const UInt8 *src, UInt32 count, UInt16 *dst, SInt32 bigEndian) {
  auto *out = reinterpret_cast<UInt8 *>(dst);
  for (UInt32 i = 0; i < count; ++i) {
    // The bytes are set one by one, so 'A' becomes 00 41 big-endian and 41 00 little-endian,
    // whatever the host order.
    out[2 * i + (bigEndian ? 0 : 1)] = 0;
    out[2 * i + (bigEndian ? 1 : 0)] = src[i];
  }
}

extern "C" void UnicodeToASCII(const UInt16 *src, UInt32 count, UInt8 *dst, SInt32 bigEndian) {
  const auto *in = reinterpret_cast<const UInt8 *>(src);
  for (UInt32 i = 0; i < count; ++i) dst[i] = in[2 * i + (bigEndian ? 1 : 0)];
}

extern "C" SInt32 IsUnicodeBigEndian(UInt32 count, const UInt16 *src) {
  const auto *in = reinterpret_cast<const UInt8 *>(src);
  UInt32 plain = 0;
  for (UInt32 i = 0; i < count; ++i) {
    // A unit counts when its first byte is 0 and its second is printable, from 0x20 to 0x7E.
    if (in[2 * i] == 0 && in[2 * i + 1] >= 0x20 && in[2 * i + 1] <= 0x7E) ++plain;
  }
  // The test is strictly more than half: 2 units need both to count, 5 units need 3, and 0 units
  // give 0.
  return plain > count / 2 ? 1 : 0;
}

extern "C" UInt32 SmartUnicodeToASCII(const UInt16 *src, UInt32 count, UInt32 flags, char *dst) {
  constexpr UInt32 kMostUnits = 256;
  // The cap keeps the copy within the units array below.
  count = std::min(count, kMostUnits);
  bool bigEndian = (flags & 1) != 0;
  // The check can only turn big-endian off. Flags 2 alone reads the text little-endian whatever it
  // holds, and flags 1 or 3 read it big-endian only when it looks big-endian.
  if ((flags & 3) != 0 && !IsUnicodeBigEndian(count, src)) bigEndian = false;
  // The units in the machine's order, read from the stated one.
  UInt16 units[kMostUnits];
  const auto *in = reinterpret_cast<const UInt8 *>(src);
  for (UInt32 i = 0; i < count; ++i) {
    const UInt8 first = in[2 * i], second = in[2 * i + 1];
    // Big-endian bytes 21 22 give unit 0x2122, and little-endian bytes 22 21 give the same unit.
    units[i] = bigEndian ? static_cast<UInt16>(first << 8 | second) : static_cast<UInt16>(second << 8 | first);
  }
  Str255 converted;
  // The length byte starts at 0, so the result is empty when nothing converts.
  converted[0] = 0;
  ConvertUnicodeToPString(units, count, converted);  // keeps what converted before any failure
  // Only the characters are copied, not the length byte, so the count returned is at most 255.
  std::memcpy(dst, converted + 1, converted[0]);
  return converted[0];
}
