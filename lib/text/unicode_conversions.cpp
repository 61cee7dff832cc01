/*
 * Converts text between UTF-16, UTF-8, Latin-1 and Pascal strings in the Mac Roman encoding. The
 * four conversions that return new buffers work out the result's size first. Each takes a block
 * with room for a terminator from AllocateTerminated, fills it and gives it to HandOver; on any
 * earlier error the HeapBlock frees the block on return. The bounded conversions write into caller
 * buffers through converter objects created on the first call and stored in globals, so later
 * calls reuse them.
 */
#include "lib/text/unicode_conversions.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "lib/memory/packing.h"
#include "lib/text/text_cursor.hpp"
#include "lib/text/unicode_text.h"
#include "platform/core/result_codes.h"
#include "platform/memory/process_heap.hpp"
#include "platform/text/text_encoding_converter.h"
#include "platform/text/unicode_transcoding.hpp"

namespace {

using vigil::platform::HeapAllocate;
using vigil::text::kTerminatedLength;

struct FreeBlock {
  void operator()(void *block) const { std::free(block); }
};
template <typename T>
using HeapBlock = std::unique_ptr<T, FreeBlock>;

// A new block for count elements and a terminator; empty when memory cannot be had.
template <typename T>
HeapBlock<T> AllocateTerminated(std::size_t count) {
  if (count >= 0xFFFFFFFFu) return nullptr;  // the length would not fit the result
  // The extra element is the terminator that HandOver writes at index count.
  return HeapBlock<T>(static_cast<T *>(vigil::platform::HeapAllocateFilled((count + 1) * sizeof(T))));
}

// Hands a finished buffer to the caller, or releases it when it is not wanted.
template <typename T>
OSStatus HandOver(HeapBlock<T> block, std::size_t count, T **outBuffer, UInt32 *outLength) {
  // With a null outBuffer the block is freed on return, yet outLength is still set, so a caller
  // can ask for the length alone.
  block.get()[count] = 0;
  if (outBuffer) *outBuffer = block.release();
  if (outLength) *outLength = static_cast<UInt32>(count);
  return noErr;
}

UInt32 Measured(const char *text, UInt32 length) {
  return length == kTerminatedLength ? static_cast<UInt32>(std::strlen(text)) : length;
}

const std::uint8_t *Bytes(const char *text) { return reinterpret_cast<const std::uint8_t *>(text); }

// The units byte-swapped into a new block, in pieces the swap routine can count.
HeapBlock<std::uint16_t> SwappedCopy(const UInt16 *units, std::size_t count) {
  HeapBlock<std::uint16_t> copy(static_cast<std::uint16_t *>(HeapAllocate(count * sizeof(UInt16))));
  if (!copy) return nullptr;
  // A piece of 2^30 units is 2^31 bytes, which fits the UInt32 byte count; 3 * 2^30 units take
  // three calls.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  for (std::size_t done = 0; done < count; done += kPiece) {
    const std::size_t piece = count - done < kPiece ? count - done : kPiece;
    EndianSwapData16BitCopy(units + done, static_cast<UInt32>(piece * sizeof(UInt16)), copy.get() + done);
  }
  return copy;
}

// The converters between UTF-16, UTF-8 and the file-name encoding, made on
// first use and kept for the life of the process.
TECObjectRef gUnicodeToUtf8;
TECObjectRef gUtf8ToUnicode;
UnicodeToTextInfo gUnicodeToFileNames;
TextToUnicodeInfo gFileNamesToUnicode;

TextEncoding Utf16Encoding() {
  return CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicode16BitFormat);
}
TextEncoding Utf8Encoding() {
  return CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicodeUTF8Format);
}

OSStatus ConvertBounded(TECObjectRef &converter, TextEncoding from, TextEncoding to, const void *input,
                        UInt32 byteCount, void *output, UInt32 capacity, UInt32 *outLength) {
  if (converter == nullptr) {
    if (const OSStatus status = TECCreateConverter(&converter, from, to); status != noErr) return status;
  }
  ByteCount written = 0;
  // The null argument is the count of input bytes read, which is not used here.
  const OSStatus status = TECConvertText(converter, static_cast<const UInt8 *>(input), byteCount, nullptr,
                                         static_cast<UInt8 *>(output), capacity, &written);
  // The written count is reported even when status is an error.
  if (outLength) *outLength = static_cast<UInt32>(written);
  return status;
}

}  // namespace

extern "C" OSStatus UTF16toUTF8(const UInt16 *units, UInt32 count, UInt32 flags, char **outUTF8, UInt32 *outLength) {
  // Null units are accepted only with a count of 0.
  if (units == nullptr && count != 0) return paramErr;
  if (count == kTerminatedLength) count = UTF16strlen(units);
  // The low four bits of flags pick the byte order; the other bits are not used here.
  const unsigned order = flags & 0xF;
  bool swap = order == kUTF16SwappedOrder;
  // The first unit must be a byte-order mark; read as 0xFFFE, it shows the units are in the other
  // order. The mark itself is dropped.
  if (order == kUTF16ByteOrderMark) {
    if (count == 0 || (units[0] != 0xFEFF && units[0] != 0xFFFE)) return kLibMalformedErr;
    swap = units[0] == 0xFFFE;
    ++units;
    --count;
  }
  HeapBlock<std::uint16_t> swapped;
  if (swap && count > 0) {
    swapped = SwappedCopy(units, count);
    if (!swapped) return kLibNoMemoryErr;
    units = swapped.get();
  }
  // Converted in one pass into room for the longest UTF-8 the units can make,
  // then cut to size; a text whose longest form would not fit a length is
  // measured first.
  std::size_t room = 3 * std::size_t{count};
  // Only when 3 * count would reach 2^32 - 1 is the exact length measured; a failed measurement is
  // reported as a conversion error.
  if (room >= 0xFFFFFFFFu) {
    const std::optional<std::size_t> exact = vigil::text::Utf8LengthOfUtf16(units, count);
    if (!exact) return kLibTextConversionErr;
    room = *exact;
  }
  // Three bytes per unit covers every case, as a surrogate pair makes four bytes from two units.
  // 'hi' gets 6 bytes, fills 2 and is cut to 3 below.
  HeapBlock<char> utf8 = AllocateTerminated<char>(room);
  if (!utf8) return kLibNoMemoryErr;
  const std::optional<std::size_t> length =
      vigil::text::Utf16ToUtf8Bytes(units, count, reinterpret_cast<std::uint8_t *>(utf8.get()));
  if (!length) return kLibTextConversionErr;
  // When the reallocation returns null, the larger block is handed over as it is.
  if (*length < room) {
    if (void *smaller = vigil::platform::HeapReallocate(utf8.get(), *length + 1)) {
      // Released without freeing, so only the pointer that HeapReallocate returned is owned and
      // freed.
      static_cast<void>(utf8.release());
      utf8.reset(static_cast<char *>(smaller));
    }
  }
  return HandOver(std::move(utf8), *length, outUTF8, outLength);
}

extern "C" OSStatus UTF8toUTF16(const char *text, UInt32 length, UInt32 flags, UInt16 **outUnits, UInt32 *outCount) {
  if (text == nullptr && length != 0) return paramErr;
  // Only measured when text is present; a null text must come with length 0.
  if (text) length = Measured(text, length);
  if (!vigil::text::IsValidUtf8(Bytes(text), length)) return kLibTextConversionErr;
  const unsigned order = flags & 0xF;
  // One extra leading unit holds 0xFEFF when a mark is asked for.
  const std::size_t mark = order == kUTF16ByteOrderMark ? 1 : 0;
  const std::size_t count = vigil::text::Utf16LengthOfUtf8(Bytes(text), length);
  HeapBlock<std::uint16_t> units = AllocateTerminated<std::uint16_t>(count + mark);
  if (!units) return kLibNoMemoryErr;
  if (mark) units.get()[0] = 0xFEFF;
  vigil::text::Utf8ToUtf16Units(Bytes(text), length, units.get() + mark);
  // order holds one value, so swapping and the mark never go together: mark is 0 here and all
  // count units are text.
  if (order == kUTF16SwappedOrder) {
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t done = 0; done < count; done += kPiece) {
      const std::size_t piece = count - done < kPiece ? count - done : kPiece;
      EndianSwapData16Bit(units.get() + done, static_cast<UInt32>(piece * sizeof(UInt16)));
    }
  }
  return HandOver(std::move(units), count + mark, outUnits, outCount);
}

extern "C" OSStatus Latin1toUTF8(const char *text, UInt32 length, char **outUTF8, UInt32 *outLength) {
  if (text == nullptr && length != 0) return paramErr;
  if (text) length = Measured(text, length);
  const std::uint8_t *bytes = Bytes(text);
  std::size_t size = length;
  // Each byte from 0x80 up takes two UTF-8 bytes, so a 4-byte text with one such byte needs 5.
  for (UInt32 i = 0; i < length; ++i) size += bytes[i] >> 7;
  HeapBlock<char> utf8 = AllocateTerminated<char>(size);
  if (!utf8) return kLibNoMemoryErr;
  auto *out = reinterpret_cast<std::uint8_t *>(utf8.get());
  for (UInt32 i = 0; i < length; ++i) out += vigil::text::WriteUtf8Character(bytes[i], out);
  return HandOver(std::move(utf8), size, outUTF8, outLength);
}

extern "C" OSStatus UTF8toLatin1(const char *text, UInt32 length, UInt32 flags, char **outLatin1, UInt32 *outLength) {
  if (text == nullptr && length != 0) return paramErr;
  if (text) length = Measured(text, length);
  const std::uint8_t *bytes = Bytes(text);
  if (!vigil::text::IsValidUtf8(bytes, length)) return kLibTextConversionErr;
  // In valid UTF-8, leads 0xC2 and 0xC3 are the characters U+0080 to U+00FF;
  // every later lead begins a character that Latin-1 lacks.
  const bool lossy = (flags & kUTF8ToLatin1Lossy) != 0;
  std::size_t characters = 0;
  for (UInt32 i = 0; i < length; ++i) {
    // Continuation bytes are skipped, so each character is counted once, at its lead.
    if ((bytes[i] & 0xC0) == 0x80) continue;
    // Without the lossy flag, a character past U+00FF fails before anything is allocated.
    if (bytes[i] >= 0xC4 && !lossy) return kLibTextConversionErr;
    ++characters;
  }
  HeapBlock<char> latin1 = AllocateTerminated<char>(characters);
  if (!latin1) return kLibNoMemoryErr;
  char *out = latin1.get();
  for (UInt32 i = 0; i < length;) {
    // ASCII is copied, and leads C2 and C3 decode the two-byte form: C3 A9 gives (0x03 << 6) |
    // 0x29 = 0xE9.
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      *out++ = static_cast<char>(lead);
      ++i;
    } else if (lead < 0xC4) {
      *out++ = static_cast<char>((lead & 0x1F) << 6 | (bytes[i + 1] & 0x3F));
      i += 2;
    } else {
      *out++ = '?';
      // Lossy mode writes '?' and steps over the whole character by its lead: below 0xE0 two
      // bytes, below 0xF0 three, otherwise four. Validation made sure those bytes exist.
      i += lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
  }
  return HandOver(std::move(latin1), characters, outLatin1, outLength);
}

extern "C" OSStatus UnicodeToUTF8(const UInt16 *units, UInt32 byteCount, UInt32 capacity, char *outUTF8,
                                  UInt32 *outLength) {
  // byteCount and capacity are byte sizes, not unit counts.
  if (units == nullptr) return paramErr;
  if (outUTF8 == nullptr) return kTextMissingOutputErr;
  return ConvertBounded(gUnicodeToUtf8, Utf16Encoding(), Utf8Encoding(), units, byteCount, outUTF8, capacity,
                        outLength);
}

extern "C" OSStatus UTF8ToUnicode(const char *text, UInt32 byteCount, UInt32 capacity, UInt16 *outUnits,
                                  UInt32 *outLength) {
  if (text == nullptr) return paramErr;
  if (outUnits == nullptr) return kTextMissingOutputErr;
  return ConvertBounded(gUtf8ToUnicode, Utf8Encoding(), Utf16Encoding(), text, byteCount, outUnits, capacity,
                        outLength);
}

extern "C" OSStatus ConvertUnicodeToPString(const UInt16 *units, UInt32 count, Str255 outPascalString) {
  if (gUnicodeToFileNames == nullptr) {
    const UnicodeMapping mapping = {Utf16Encoding(), kTextEncodingMacRoman, kUnicodeUseLatestMapping};
    if (const OSStatus status = CreateUnicodeToTextInfo(&mapping, &gUnicodeToFileNames); status != noErr) return status;
  }
  // count is in units and is doubled to the byte length the converter takes.
  return ConvertFromUnicodeToPString(gUnicodeToFileNames, ByteCount{count} * sizeof(UInt16), units, outPascalString);
}

extern "C" OSStatus ConvertPStringToUnicode(ConstStr255Param pascalString, UInt32 capacity, UInt32 *outCount,
                                            UInt16 *outUnits) {
  if (gFileNamesToUnicode == nullptr) {
    const OSStatus status = CreateTextToUnicodeInfoByEncoding(kTextEncodingMacRoman, &gFileNamesToUnicode);
    if (status != noErr) return status;
  }
  ByteCount written = 0;
  // capacity counts units and is doubled for the converter. The bytes written are halved back into
  // units for outCount.
  const OSStatus status = ConvertFromPStringToUnicode(gFileNamesToUnicode, pascalString,
                                                      ByteCount{capacity} * sizeof(UInt16), &written, outUnits);
  if (outCount) *outCount = static_cast<UInt32>(written / sizeof(UInt16));
  return status;
}
