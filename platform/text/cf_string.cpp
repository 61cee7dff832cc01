/*
 * Implements the C string-object interface on top of a UTF-8 buffer held in each object. Creation
 * decodes bytes (UTF-8, ASCII or Mac OS Roman) or UTF-16 units into UTF-8 and hands the result to
 * MakeCFString. Readers convert that UTF-8 back to UTF-16, or to a requested encoding, on every
 * call. Each public reader or appender first checks the object's typeID through IsString, so a
 * null or foreign object gets an empty answer instead of being read. Encodings other than the
 * three named ones are refused in both directions.
 */
#include "platform/text/cf_string.h"

#include "platform/text/cf_object.hpp"
#include "platform/text/mac_roman.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using vigil::text::kStringTypeID;

// The UTF-8 form of bytes in one of the supported encodings, or nothing.
std::optional<std::string> DecodeToUtf8(std::string_view bytes, CFStringEncoding encoding) {
  // UTF-8 is validated by a trial conversion to UTF-16 whose result is thrown away; Mac OS Roman
  // always succeeds because every byte has a character.
  switch (encoding) {
    case kCFStringEncodingUTF8:
      if (!vigil::text::Utf8ToUtf16(bytes)) return std::nullopt;
      return std::string(bytes);
    case kCFStringEncodingASCII:
      for (char c : bytes) {
        // ASCII admits only bytes below 0x80, which are already their own UTF-8.
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
      }
      return std::string(bytes);
    case kCFStringEncodingMacRoman:
      return vigil::text::MacRomanToUtf8(
          {reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()});
    default:
      return std::nullopt;
  }
}

std::optional<std::string> EncodeFromUtf8(std::string_view utf8, CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingUTF8:
      return std::string(utf8);
    case kCFStringEncodingASCII:
      // ASCII output equals the UTF-8 text when every byte is below 0x80, so the ASCII decoder
      // doubles as the check.
      return DecodeToUtf8(utf8, kCFStringEncodingASCII);
    case kCFStringEncodingMacRoman:
      return vigil::text::Utf8ToMacRoman(utf8);
    default:
      return std::nullopt;
  }
}

bool IsString(CFStringRef string) {
  // Objects carrying any typeID other than kStringTypeID are treated like null.
  return string != nullptr && string->typeID == kStringTypeID;
}

}  // namespace

extern "C" CFTypeID CFStringGetTypeID(void) { return kStringTypeID; }

extern "C" CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8 *bytes, CFIndex numBytes,
                                               CFStringEncoding encoding, Boolean) {
  // A null pointer is accepted only with zero bytes, giving an empty string; negative counts are
  // refused. The allocator and external-representation flag are not read.
  if (numBytes < 0 || (bytes == nullptr && numBytes != 0)) return nullptr;
  const std::string_view text(reinterpret_cast<const char *>(bytes), static_cast<size_t>(numBytes));
  auto utf8 = DecodeToUtf8(text, encoding);
  if (!utf8) return nullptr;
  return vigil::text::MakeCFString(std::move(*utf8));
}

extern "C" CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char *cStr,
                                                 CFStringEncoding encoding) {
  if (cStr == nullptr) return nullptr;
  // The terminating zero is not passed on; strlen gives the byte count.
  return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8 *>(cStr),
                                 static_cast<CFIndex>(std::strlen(cStr)), encoding, false);
}

extern "C" CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar *chars,
                                                    CFIndex numChars) {
  // Same rule as for bytes: null only with zero units, and never a negative count.
  if (numChars < 0 || (chars == nullptr && numChars != 0)) return nullptr;
  auto utf8 = vigil::text::Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t *>(chars), static_cast<size_t>(numChars)));
  if (!utf8) return nullptr;
  return vigil::text::MakeCFString(std::move(*utf8));
}

extern "C" CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex) {
  // maxLength is not read; the string starts empty and grows only by appending.
  return const_cast<CFMutableStringRef>(vigil::text::MakeCFString(std::string()));
}

extern "C" void CFStringAppendCharacters(CFMutableStringRef string, const UniChar *chars,
                                         CFIndex numChars) {
  // Does nothing on a non-string, null input or non-positive count; an ill-formed unit sequence
  // leaves the string unchanged as a whole rather than appending its valid part.
  if (!IsString(string) || chars == nullptr || numChars <= 0) return;
  const auto utf8 = vigil::text::Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t *>(chars), static_cast<size_t>(numChars)));
  if (utf8) string->utf8 += *utf8;
}

extern "C" void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar *buffer) {
  if (!IsString(string) || buffer == nullptr || range.location < 0 || range.length <= 0) return;
  // Location and length count UTF-16 units, so the whole string is reconverted on each call. The
  // bounds test is written as length > size - location so it cannot overflow: for a 5-unit string,
  // location 3 with length 2 copies, and length 3 copies nothing.
  const auto utf16 = vigil::text::Utf8ToUtf16(string->utf8);
  if (!utf16 || static_cast<size_t>(range.location) > utf16->size() ||
      static_cast<size_t>(range.length) > utf16->size() - static_cast<size_t>(range.location)) {
    return;
  }
  std::copy_n(utf16->begin() + range.location, range.length, buffer);
}

extern "C" CFIndex CFStringGetLength(CFStringRef string) {
  if (!IsString(string)) return 0;
  // Counts UTF-16 units, not bytes: é (two UTF-8 bytes) counts 1, a character above U+FFFF counts
  // 2.
  const auto utf16 = vigil::text::Utf8ToUtf16(string->utf8);
  return utf16 ? static_cast<CFIndex>(utf16->size()) : 0;
}

extern "C" Boolean CFStringGetCString(CFStringRef string, char *buffer, CFIndex bufferSize,
                                      CFStringEncoding encoding) {
  if (!IsString(string) || buffer == nullptr || bufferSize <= 0) return false;
  const auto encoded = EncodeFromUtf8(string->utf8, encoding);
  // The >= keeps a byte for the terminator, so a 3-byte result needs bufferSize 4. On failure the
  // buffer is left as an empty string.
  if (!encoded || encoded->size() >= static_cast<size_t>(bufferSize)) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, encoded->c_str(), encoded->size() + 1);
  return true;
}

extern "C" const char *CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding) {
  // Only UTF-8 can be answered without conversion, because the object holds exactly those bytes;
  // other encodings get null.
  if (!IsString(string) || encoding != kCFStringEncodingUTF8) return nullptr;
  return string->utf8.c_str();
}
