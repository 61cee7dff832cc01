/*
 * Writes integers as text in any base from 2 to 36, grouped in threes, as 16-bit units, as human
 * byte sizes, or as a new heap string. Every form fills a local array backwards from its end with
 * the digits.hpp helpers, then copies the used tail to the caller. Signed inputs are split into a
 * magnitude and a sign flag first, so the lowest negative value needs no special case.
 */
#include "lib/format/number_writing.h"

#include <cmath>
#include <cstring>

#include "lib/format/digits.hpp"
#include "platform/core/result_codes.h"
#include "platform/memory/process_heap.hpp"

namespace {

using vigil::format::DecimalBackwards;
using vigil::format::DigitsBackwards;

// Sign and 64 binary digits.
constexpr int kMaxText = 65;

// The base is checked first, so an invalid base writes nothing.
void WriteDigits(UInt64 value, bool negative, UInt64 base, UInt32 maxLength, char *outText, UInt32 *outLength) {
  if (base < 2 || base > 36) {
    if (outLength) *outLength = 0;
    return;
  }
  char buffer[kMaxText];
  char *end = buffer + kMaxText;
  // 0 - value is taken modulo 2^64, which gives the magnitude even for INT64_MIN (2^63).
  char *begin = DigitsBackwards(negative ? 0 - value : value, static_cast<unsigned>(base),
                                vigil::format::kBase36Digits, end);
  if (negative) *--begin = '-';
  UInt32 length = static_cast<UInt32>(end - begin);
  // Truncation keeps the leading characters, so -5 with a maxLength of 1 gives "-".
  if (length > maxLength) length = maxLength;
  if (outText) std::memcpy(outText, begin, length);
  if (outLength) *outLength = length;
}

// Decimal digits with ',' between groups of three, written backwards before end.
char *GroupedBackwards(UInt64 value, char *end) {
  char *p = end;
  int inGroup = 0;
  do {
    // The ',' is added only when another digit follows, so 999 has none and 1000 becomes "1,000".
    if (inGroup == 3) {
      *--p = ',';
      inGroup = 0;
    }
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
    ++inGroup;
  } while (value != 0);
  return p;
}

char *Grouped(UInt64 magnitude, bool negative, char *buffer) {
  // 20 digits and 6 commas fit. The caller's buffer needs one more byte for a '-' and one for the
  // terminator: 27 for INT64_MIN.
  char digits[32];
  char *end = digits + sizeof digits;
  char *begin = GroupedBackwards(magnitude, end);
  char *out = buffer;
  if (negative) *out++ = '-';
  const std::size_t length = static_cast<std::size_t>(end - begin);
  std::memcpy(out, begin, length);
  out[length] = '\0';
  return buffer;
}

// below is the exclusive upper limit of the unit, and shift is the power of two that size is
// divided by.
struct SizeUnit {
  UInt64 below;
  int shift;
  const char *name;
};

// Sizes are tried in ascending order and the first limit above the size wins. Sizes of 2^40 and
// more match none and fall to TB.
constexpr SizeUnit kSizeUnits[] = {
    {UInt64{1} << 10, 0, "Bytes"}, {UInt64{1} << 20, 10, "KB"}, {UInt64{1} << 30, 20, "MB"}, {UInt64{1} << 40, 30, "GB"}};

}  // namespace

extern "C" void NumberToText(UInt32 value, SInt32 isSigned, UInt32 base, UInt32 maxLength, char *outText,
                             UInt32 *outLength) {
  const bool negative = isSigned && static_cast<SInt32>(value) < 0;
  // A negative value is sign-extended to 64 bits so that WriteDigits' negation yields its 32-bit
  // magnitude. For example, -255 (0xFFFFFF01) becomes 0xFFFFFFFFFFFFFF01, whose negation is 255,
  // written "-FF". Unsigned input is zero-extended.
  const UInt64 wide = negative ? static_cast<UInt64>(static_cast<SInt64>(static_cast<SInt32>(value))) : value;
  WriteDigits(wide, negative, base, maxLength, outText, outLength);
}

extern "C" void NumberToText64(UInt64 value, SInt32 isSigned, UInt64 base, UInt32 maxLength, char *outText,
                               UInt32 *outLength) {
  WriteDigits(value, isSigned && static_cast<SInt64>(value) < 0, base, maxLength, outText, outLength);
}

extern "C" char *UInt32ToSeparatedString(UInt32 value, char *buffer) { return Grouped(value, false, buffer); }

extern "C" char *SInt32ToSeparatedString(SInt32 value, char *buffer) {
  return Grouped(vigil::format::Magnitude(value), value < 0, buffer);
}

extern "C" char *UInt64ToSeparatedString(UInt64 value, char *buffer) { return Grouped(value, false, buffer); }

extern "C" char *SInt64ToSeparatedString(SInt64 value, char *buffer) {
  // Negating in unsigned arithmetic avoids signed overflow: INT64_MIN gives 2^63.
  const UInt64 magnitude = value < 0 ? 0 - static_cast<UInt64>(value) : static_cast<UInt64>(value);
  return Grouped(magnitude, value < 0, buffer);
}

extern "C" UInt16 *UInt32ToUTF16String(UInt32 value, UInt16 *buffer, UInt32 *outLength) {
  // Ten places hold the largest UInt32, 4294967295. The caller's buffer needs 11 units, counting
  // the 0.
  char digits[10];
  char *end = digits + sizeof digits;
  const char *begin = DecimalBackwards(value, end);
  UInt32 length = 0;
  for (const char *p = begin; p != end; ++p) buffer[length++] = static_cast<UInt16>(*p);
  buffer[length] = 0;
  if (outLength) *outLength = length;
  return buffer;
}

extern "C" char *SizeToFormattedString(UInt64 size, char *buffer) {
  int shift = 40;
  const char *unit = "TB";
  for (const SizeUnit &u : kSizeUnits) {
    if (size < u.below) {
      shift = u.shift;
      unit = u.name;
      break;
    }
  }
  // The quotient in single precision, printed as "%.2f" prints it: the exact
  // binary value times 100 (exact in double), rounded half to even.
  const float quotient = static_cast<float>(size) / static_cast<float>(UInt64{1} << shift);
  // Worked example: 1048575 is below 2^20, so it counts in KB. The quotient 1023.9990234375 times
  // 100 rounds to 102400, written "1024 KB". For 1536: 1.5 becomes 150 hundredths, so whole 1 and
  // fraction 50.
  const UInt64 hundredths = static_cast<UInt64>(std::nearbyint(static_cast<double>(quotient) * 100.0));
  char digits[20];
  char *end = digits + sizeof digits;
  const char *begin = DecimalBackwards(hundredths / 100, end);
  const std::size_t whole = static_cast<std::size_t>(end - begin);
  std::memcpy(buffer, begin, whole);
  char *p = buffer + whole;
  const unsigned fraction = static_cast<unsigned>(hundredths % 100);
  if (fraction != 0) {
    *p++ = '.';
    *p++ = static_cast<char>('0' + fraction / 10);
    // A second decimal of 0 is dropped, giving "1.5" rather than "1.50".
    if (fraction % 10 != 0) *p++ = static_cast<char>('0' + fraction % 10);
  }
  *p++ = ' ';
  std::strcpy(p, unit);
  return buffer;
}

extern "C" OSStatus SInt32ToStringCopy(SInt32 value, char **outCopy, UInt32 *outLength) {
  // outCopy is checked before allocating, so nothing is allocated that could not be handed back.
  if (outCopy == nullptr) return kLibMissingArgErr;
  // A sign and ten digits fit in twelve bytes.
  char digits[12];
  char *end = digits + sizeof digits;
  char *begin = DecimalBackwards(vigil::format::Magnitude(value), end);
  if (value < 0) *--begin = '-';
  const std::size_t length = static_cast<std::size_t>(end - begin);
  char *copy = static_cast<char *>(vigil::platform::HeapAllocate(length + 1));
  // On failure *outCopy is not touched.
  if (copy == nullptr) return kLibNoMemoryErr;
  std::memcpy(copy, begin, length);
  copy[length] = '\0';
  *outCopy = copy;
  if (outLength) *outLength = static_cast<UInt32>(length);
  return noErr;
}
