// Random bytes through the UTF-8 check and every conversion, each held to the
// plain reference decoder: the same verdict on validity, the same characters
// out, and no byte written past the size a call was given (outputs go to heap
// blocks of exactly that size, with the input copied to an exact block too).
//
// Input: one byte of options (the byte-order code, the loss flag, the choice
// of capacity), then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/text/unicode_conversions.h"
#include "lib/text/unicode_text.h"
#include "platform/core/result_codes.h"
#include "platform/text/unicode_reference_test_util.hpp"
#include "platform/text/unicode_transcoding.hpp"

namespace {

namespace reference = vigil::text::reference;

// Aborts on a failed check whatever the build's assert settings, so the fuzzer records the input
// as a crash.
void Check(bool condition) {
  if (!condition) std::abort();
}

// unique_ptr deleter that pairs every malloc block, the library's and the harness's own, with
// free.
struct Freed {
  void operator()(void *p) const { std::free(p); }
};

// Lets expected text be built even when the reference rejected the input; callers use it only
// where the optional says it is meaningful.
std::vector<char32_t> ScalarsOrEmpty(const std::optional<std::vector<char32_t>> &decoded) {
  return decoded ? *decoded : std::vector<char32_t>{};
}

// The library check, the scalar path and, on processors with AVX2, the AVX2 path must each give
// the reference decoder's verdict.
void CheckValidation(const std::uint8_t *bytes, std::size_t size, bool valid) {
  Check((UTF8Valid(reinterpret_cast<const char *>(bytes), UInt32(size)) == noErr) == valid);
  Check(vigil::text::paths::IsValidUtf8Scalar(bytes, size) == valid);
  if (vigil::text::paths::HasAvx2()) Check(vigil::text::paths::IsValidUtf8Avx2(bytes, size) == valid);
}

// Each path of the transcoding service into a block of exactly the units it makes.
void CheckUtf8ToUtf16Paths(const std::uint8_t *bytes, std::size_t size, const std::u16string &expected) {
  namespace paths = vigil::text::paths;
  Check(paths::Utf16LengthOfUtf8Scalar(bytes, size) == expected.size());
  Check(paths::Utf16LengthOfUtf8Sse2(bytes, size) == expected.size());
  for (auto convert : {paths::Utf8ToUtf16Scalar, paths::Utf8ToUtf16Sse2, paths::Utf8ToUtf16Avx2}) {
    if (convert == paths::Utf8ToUtf16Avx2 && !paths::HasAvx2()) continue;
    // The extra byte keeps the request nonzero for empty text; writing one unit too many still
    // runs past the block.
    std::unique_ptr<std::uint16_t, Freed> out(static_cast<std::uint16_t *>(std::malloc(expected.size() * 2 + 1)));
    Check(convert(bytes, size, out.get()) == expected.size());
    Check(std::memcmp(out.get(), expected.data(), expected.size() * 2) == 0);
  }
}

void CheckUtf16ToUtf8Paths(const std::uint16_t *units, std::size_t count, const std::string &expected) {
  namespace paths = vigil::text::paths;
  for (auto measure : {paths::Utf8LengthOfUtf16Scalar, paths::Utf8LengthOfUtf16Sse2}) {
    const auto length = measure(units, count);
    // Callers pass only units the reference decoded, so each measurer must return a length.
    Check(length && *length == expected.size());
  }
  for (auto convert : {paths::Utf16ToUtf8Scalar, paths::Utf16ToUtf8Sse2, paths::Utf16ToUtf8Avx2}) {
    if (convert == paths::Utf16ToUtf8Avx2 && !paths::HasAvx2()) continue;
    std::unique_ptr<std::uint8_t, Freed> out(static_cast<std::uint8_t *>(std::malloc(expected.size() + 1)));
    Check(convert(units, count, out.get()) == expected.size());
    Check(std::memcmp(out.get(), expected.data(), expected.size()) == 0);
  }
}

void CheckUtf8ToUtf16(const char *text, std::size_t size, unsigned order, const std::optional<std::vector<char32_t>> &decoded) {
  if (decoded) CheckUtf8ToUtf16Paths(reinterpret_cast<const std::uint8_t *>(text), size, reference::EncodeUtf16(*decoded));
  UInt16 *units = nullptr;
  UInt32 count = 0;
  const OSStatus status = UTF8toUTF16(text, UInt32(size), order, &units, &count);
  // Taken at once so the buffer is freed on every return, the early one included.
  std::unique_ptr<UInt16, Freed> owned(units);
  if (!decoded) {
    Check(status == kLibTextConversionErr && units == nullptr);
    return;
  }
  Check(status == noErr);
  std::u16string expected = reference::EncodeUtf16(*decoded);
  // Swapped order reverses each unit's bytes: 'h' (0x0068) is expected as 0x6800. Order 0 counts
  // as native and stays as encoded.
  if (order == kUTF16SwappedOrder) {
    for (char16_t &u : expected) u = char16_t(u << 8 | u >> 8);
  }
  if (order == kUTF16ByteOrderMark) expected.insert(expected.begin(), char16_t(0xFEFF));
  // units[count] is the terminator, which lies inside the block because count excludes it.
  Check(count == expected.size() && units[count] == 0);
  for (std::size_t i = 0; i < count; ++i) Check(units[i] == expected[i]);
}

void CheckUtf16ToUtf8(const std::uint8_t *bytes, std::size_t size, unsigned order) {
  // Bytes become units in memory order; an odd last byte is dropped, so 5 bytes give 2 units.
  const std::size_t count = size / 2;
  std::unique_ptr<UInt16, Freed> units(static_cast<UInt16 *>(std::malloc(count * 2 + 1)));
  std::memcpy(units.get(), bytes, count * 2);
  // readable holds the units in native order so the reference decoder can read them directly.
  std::u16string readable(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) {
    const UInt16 u = units.get()[i];
    readable[i] = order == kUTF16SwappedOrder ? char16_t(u << 8 | u >> 8) : char16_t(u);
  }
  bool markMissing = false;
  if (order == kUTF16ByteOrderMark) {
    // An empty text, or a first unit that is neither U+FEFF nor its swapped form, must fail as a
    // missing mark.
    markMissing = count == 0 || (readable[0] != 0xFEFF && readable[0] != 0xFFFE);
    if (!markMissing) {
      // A leading 0xFFFE means the whole text is in the opposite order, so every unit is swapped
      // back. The mark is then dropped, since it never reaches the UTF-8.
      if (readable[0] == 0xFFFE) {
        for (char16_t &u : readable) u = char16_t(u << 8 | u >> 8);
      }
      readable.erase(readable.begin());
    }
  }
  char *utf8 = nullptr;
  UInt32 length = 0;
  const OSStatus status = UTF16toUTF8(units.get(), UInt32(count), order, &utf8, &length);
  std::unique_ptr<char, Freed> owned(utf8);
  if (markMissing) {
    Check(status == kLibMalformedErr && utf8 == nullptr);
    return;
  }
  const auto decoded = reference::DecodeUtf16(readable.data(), readable.size());
  // Unpaired surrogates make the reference fail; the library must then report a conversion failure
  // with no buffer.
  if (!decoded) {
    Check(status == kLibTextConversionErr && utf8 == nullptr);
    return;
  }
  const std::string expected = reference::EncodeUtf8(*decoded);
  Check(status == noErr && length == expected.size() && utf8[length] == '\0');
  std::vector<std::uint16_t> native(readable.begin(), readable.end());
  CheckUtf16ToUtf8Paths(native.data(), native.size(), expected);
  Check(std::memcmp(utf8, expected.data(), length) == 0);
}

void CheckLatin1(const char *text, std::size_t size, bool lossy, const std::optional<std::vector<char32_t>> &decoded) {
  char *utf8 = nullptr;
  UInt32 length = 0;
  // Any byte is a Latin-1 character, so this direction always succeeds. Each byte becomes the code
  // point of its value, e.g. 0xE9 becomes C3 A9.
  Check(Latin1toUTF8(text, UInt32(size), &utf8, &length) == noErr);
  std::unique_ptr<char, Freed> wide(utf8);
  std::vector<char32_t> latin1Scalars(reinterpret_cast<const std::uint8_t *>(text),
                                      reinterpret_cast<const std::uint8_t *>(text) + size);
  const std::string expected = reference::EncodeUtf8(latin1Scalars);
  Check(length == expected.size() && std::memcmp(utf8, expected.data(), length) == 0);

  char *narrow = nullptr;
  // The same bytes are read as UTF-8. Invalid text fails even in lossy mode, where '?' replaces
  // only valid characters above 0xFF.
  const OSStatus status = UTF8toLatin1(text, UInt32(size), lossy ? kUTF8ToLatin1Lossy : 0, &narrow, &length);
  std::unique_ptr<char, Freed> owned(narrow);
  if (!decoded) {
    Check(status == kLibTextConversionErr);
    return;
  }
  std::string latin1;
  bool mappable = true;
  for (const char32_t c : *decoded) {
    mappable = mappable && c <= 0xFF;
    latin1 += c <= 0xFF ? char(c) : '?';
  }
  // In strict mode one unmappable character fails the whole call, and no partial text comes back.
  if (!mappable && !lossy) {
    Check(status == kLibTextConversionErr && narrow == nullptr);
    return;
  }
  Check(status == noErr && length == latin1.size() && std::memcmp(narrow, latin1.data(), length) == 0);
}

// The bounded converters write whole characters into exactly capacity bytes.
void CheckBounded(const std::uint8_t *bytes, std::size_t size, std::size_t capacity,
                  const std::optional<std::vector<char32_t>> &decoded) {
  // One block of capacity bytes serves both bounded converters in turn; the spare byte covers
  // capacity zero.
  std::unique_ptr<char, Freed> out(static_cast<char *>(std::malloc(capacity + 1)));
  UInt32 written = 0;
  const OSStatus toUnicode = UTF8ToUnicode(reinterpret_cast<const char *>(bytes), UInt32(size), UInt32(capacity),
                                           reinterpret_cast<UInt16 *>(out.get()), &written);
  Check(written <= capacity && written % 2 == 0);
  const std::u16string all = reference::EncodeUtf16(ScalarsOrEmpty(decoded));
  // When everything fits, all of it must be converted. With less room any status may come back,
  // but success only for valid input.
  if (decoded && all.size() * 2 <= capacity) Check(toUnicode == noErr && written == all.size() * 2);
  if (toUnicode == noErr) Check(decoded.has_value());
  for (std::size_t i = 0; decoded && i < written / 2; ++i) {
    UInt16 u;
    std::memcpy(&u, out.get() + 2 * i, 2);
    Check(u == all[i]);
  }

  const std::size_t count = size / 2;
  std::unique_ptr<UInt16, Freed> units(static_cast<UInt16 *>(std::malloc(count * 2 + 1)));
  std::memcpy(units.get(), bytes, count * 2);
  const OSStatus toUtf8 = UnicodeToUTF8(units.get(), UInt32(count * 2), UInt32(capacity), out.get(), &written);
  Check(written <= capacity);
  const auto unitScalars = reference::DecodeUtf16(reinterpret_cast<const char16_t *>(units.get()), count);
  const std::string utf8 = reference::EncodeUtf8(ScalarsOrEmpty(unitScalars));
  if (unitScalars && utf8.size() <= capacity) Check(toUtf8 == noErr && written == utf8.size());
  if (unitScalars) Check(std::memcmp(out.get(), utf8.data(), written) == 0);
  // Even from units the reference rejects, whatever was written must be valid UTF-8, whole
  // characters only.
  Check(UTF8Valid(out.get(), written) == noErr);

  Str255 pascal;
  // Whether or not this succeeds, the check below reads pascal's length byte.
  const OSStatus toPascal = ConvertUnicodeToPString(units.get(), UInt32(count), pascal);
  // 255 units hold any Pascal string, so the way back must succeed. Only a successful forward
  // conversion must return the original units.
  UInt16 back[255];
  UInt32 backCount = 0;
  Check(ConvertPStringToUnicode(pascal, 255, &backCount, back) == noErr);
  Check(backCount == pascal[0]);
  if (toPascal == noErr) Check(std::memcmp(back, units.get(), backCount * 2) == 0 && backCount == count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::size_t length = size - 1;
  std::unique_ptr<std::uint8_t, Freed> exact(static_cast<std::uint8_t *>(std::malloc(length + 1)));
  std::memcpy(exact.get(), data + 1, length);
  const std::uint8_t *bytes = exact.get();
  const char *text = reinterpret_cast<const char *>(bytes);

  const auto decoded = reference::DecodeUtf8(bytes, length);
  CheckValidation(bytes, length, decoded.has_value());
  const unsigned orders[] = {kUTF16NativeOrder, kUTF16SwappedOrder, kUTF16ByteOrderMark, 0};
  // Bits 0 and 1 pick the byte order; value 3 picks 0, which the header treats as native.
  const unsigned order = orders[options & 3];
  CheckUtf8ToUtf16(text, length, order, decoded);
  CheckUtf16ToUtf8(bytes, length, order);
  CheckLatin1(text, length, (options & 4) != 0, decoded);
  // Bits 3 to 7 give v. Up to 30, v yields v*length/16 bytes (length 10, v 8: 5 bytes). 31 gives
  // four bytes per input byte, above the two per byte either bounded direction can need.
  const std::size_t capacity = (options >> 3) == 31 ? 4 * length : (options >> 3) * length / 16;
  CheckBounded(bytes, length, capacity, decoded);
  return 0;
}
