/*
 * Adapts the byte kernels to the C entry points. Each call resolves the text's length (strlen for
 * the -1 convention, 0 for null text), maps the type to a target and checks that the result can be
 * reported in 32 bits. It then converts into the caller's buffer, a malloc'd copy, the text itself
 * or a handle's block. Conversions to pairs count the text first to learn the grown size; the
 * others fit in the original length.
 */
#include "lib/text/line_endings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "lib/text/line_ending_kernels.hpp"
#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"

namespace {

using vigil::text::ConvertedSize;
using vigil::text::CountLineEndings;
using vigil::text::LineEnding;
using vigil::text::LineEndingCounts;

// Only the pointer-first family passes its lengths through Measured, so only that family reads
// this value as zero-terminated.
constexpr UInt32 kTerminated = 0xFFFFFFFFu;
constexpr std::size_t kMax32 = 0xFFFFFFFFu;

const std::uint8_t *Bytes(const char *p) { return reinterpret_cast<const std::uint8_t *>(p); }
std::uint8_t *Bytes(char *p) { return reinterpret_cast<std::uint8_t *>(p); }

std::size_t Measured(const char *text, UInt32 length) {
  if (text == nullptr) return 0;
  return length == kTerminated ? std::strlen(text) : length;
}

std::optional<LineEnding> Target(SInt32 type) {
  switch (type) {
    case kLineEndingCR: return LineEnding::kCR;
    case kLineEndingCRLF: return LineEnding::kCRLF;
    case kLineEndingLF: return LineEnding::kLF;
    default: return std::nullopt;
  }
}

void Store(UInt32 *out, std::size_t value) {
  if (out) *out = static_cast<UInt32>(value);
}

// The converted size, counted only where it can differ from an upper bound
// that is cheap: conversions that never grow fit in the length itself.
std::size_t SizeAfter(const char *text, std::size_t length, LineEnding target) {
  return ConvertedSize(length, CountLineEndings(Bytes(text), length), target);
}

// Whether the converted text's length can be reported in 32 bits; only a
// conversion to pairs of more than 2 GiB can fail this, and only then is the
// text counted for it.
bool FitsIn32Bits(const char *text, std::size_t length, LineEnding target) {
  if (length > kMax32) return false;
  // Each ending grows by at most one byte, so a length up to 0x7FFFFFFF gives at most 0xFFFFFFFE
  // without counting.
  if (target != LineEnding::kCRLF || length <= kMax32 / 2) return true;
  return SizeAfter(text, length, target) <= kMax32;
}

std::size_t SizeOrLength(const char *text, std::size_t length, SInt32 type) {
  const auto target = Target(type);
  if (!target) return length;
  return SizeAfter(text, length, *target);
}

// In place, for both families: returns the new length.
std::size_t ConvertInPlace(char *text, std::size_t length, SInt32 type) {
  const auto target = Target(type);
  // An unknown type, a null text or an oversized result returns the length with nothing changed.
  if (!target || text == nullptr || !FitsIn32Bits(text, length, *target)) return length;
  // Only pairs need the count; for the other targets the kernel ignores the size.
  const std::size_t size = *target == LineEnding::kCRLF ? SizeAfter(text, length, *target) : length;
  return vigil::text::ConvertLineEndingsInPlace(Bytes(text), length, *target, size);
}

}  // namespace

extern "C" SInt32 GetLineEndingType(const char *text, UInt32 length) {
  const LineEndingCounts counts = CountLineEndings(Bytes(text), Measured(text, length));
  // For example, 'a\r\nb\n' has one pair and one lone LF, which is two kinds and gives Mixed; text
  // with no CR or LF gives None.
  const int kinds = (counts.pairs > 0) + (counts.loneCRs > 0) + (counts.loneLFs > 0);
  if (kinds > 1) return kLineEndingMixed;
  if (counts.loneCRs) return kLineEndingCR;
  if (counts.pairs) return kLineEndingCRLF;
  if (counts.loneLFs) return kLineEndingLF;
  return kLineEndingNone;
}

extern "C" UInt32 GetChangedLineEndingsSize(const char *text, UInt32 length, SInt32 type) {
  const std::size_t size = SizeOrLength(text, Measured(text, length), type);
  return static_cast<UInt32>(size > kMax32 ? kMax32 : size);
}

extern "C" void ChangeLineEndings(const char *source, UInt32 length, SInt32 type, char *destination,
                                  UInt32 *outLength) {
  const std::size_t measured = Measured(source, length);
  const auto target = Target(type);
  if (!target || destination == nullptr || !FitsIn32Bits(source, measured, *target)) {
    Store(outLength, 0);
    return;
  }
  Store(outLength, vigil::text::ConvertLineEndings(Bytes(source), measured, *target, Bytes(destination)));
}

extern "C" OSStatus ChangeLineEndingsCopy(const char *source, UInt32 length, SInt32 type, char **outCopy,
                                          UInt32 *outLength) {
  if (outCopy == nullptr) return kLibMissingArgErr;
  const std::size_t measured = Measured(source, length);
  const auto target = Target(type);
  // Refused before any allocation. An unknown type skips this check and gets an empty copy.
  if (target && !FitsIn32Bits(source, measured, *target)) return kLibNoMemoryErr;
  // Conversions that never grow take the length as their room and skip the count.
  std::size_t room = 0;
  if (target) room = *target == LineEnding::kCRLF ? SizeAfter(source, measured, *target) : measured;
  // The extra byte beyond room is for the terminator; written never exceeds room.
  auto *copy = static_cast<char *>(std::malloc(room + 1));
  if (copy == nullptr) return kLibNoMemoryErr;
  const std::size_t written =
      target ? vigil::text::ConvertLineEndings(Bytes(source), measured, *target, Bytes(copy)) : 0;
  copy[written] = '\0';
  *outCopy = copy;
  Store(outLength, written);
  return noErr;
}

extern "C" void ChangeLineEndingsInPlace(char *text, UInt32 length, SInt32 type, UInt32 *outLength) {
  Store(outLength, ConvertInPlace(text, Measured(text, length), type));
}

extern "C" UInt32 TextCalcChangedLineEndingSize(UInt32 length, const char *text, SInt32 type) {
  // The Text family takes the length literally, so 0xFFFFFFFF here is a length, not a request to
  // measure a terminated string.
  const std::size_t size = SizeOrLength(text, text ? length : 0, type);
  return static_cast<UInt32>(size > kMax32 ? kMax32 : size);
}

extern "C" UInt32 TextChangeLineEndings(UInt32 length, char *text, SInt32 type) {
  return static_cast<UInt32>(ConvertInPlace(text, text ? length : 0, type));
}

extern "C" OSStatus TextHandleChangeLineEndings(Handle handle, SInt32 type) {
  if (handle == nullptr) return nilHandleErr;
  const Size oldSize = GetHandleSize(handle);
  if (const OSErr err = MemError()) return err;
  const auto target = Target(type);
  if (!target || oldSize == 0) return noErr;
  const auto length = static_cast<std::size_t>(oldSize);
  // The whole block is counted for every target, so a shrink is known before converting.
  const std::size_t newSize = SizeAfter(*handle, length, *target);
  // Only growing can fail, and it happens before any byte changes.
  if (newSize > length) {
    // Growing first gives GrowToPairsInPlace room to write from the end up to newSize. *handle is
    // dereferenced only after this call, so the conversion reaches the block as resized.
    SetHandleSize(handle, static_cast<Size>(newSize));
    if (const OSErr err = MemError()) return err;
  }
  vigil::text::ConvertLineEndingsInPlace(Bytes(*handle), length, *target, newSize);
  // Shrinking comes after the conversion, which still reads the original bytes at the tail. Its
  // error is returned after the text has already been converted.
  if (newSize < length) {
    SetHandleSize(handle, static_cast<Size>(newSize));
    return MemError();
  }
  return noErr;
}

extern "C" const char *SkipToLineEnd(const char *text, UInt32 length, UInt32 *outRemaining) {
  // A null text is treated as empty: FindLineBreak gets length 0, remaining becomes 0 and null is
  // returned.
  if (text == nullptr) length = 0;
  const std::size_t at = vigil::text::FindLineBreak(Bytes(text), length);
  Store(outRemaining, length - at);
  return text ? text + at : nullptr;
}

extern "C" const char *SkipLine(const char *text, UInt32 length, UInt32 *outRemaining) {
  if (text == nullptr) length = 0;
  std::size_t at = vigil::text::FindLineBreak(Bytes(text), length);
  // A pair steps over two bytes and a lone CR or LF over one. For example, 'ab\r\ncd' breaks at 2
  // and goes on at 4 with 2 bytes remaining.
  if (at < length) at += (text[at] == '\r' && at + 1 < length && text[at + 1] == '\n') ? 2 : 1;
  Store(outRemaining, length - at);
  return text ? text + at : nullptr;
}
