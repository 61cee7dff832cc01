/*
 * Implements converters between UTF-16, UTF-8, ISO Latin-1 and Mac OS Roman as small heap objects
 * that record a source and a target encoding. Create accepts only the exact TextEncoding values
 * EncodingOf recognizes, and every public create call goes through it. Convert first tries
 * ConvertWhole, a bulk UTF-8/UTF-16 path. Otherwise it loops: ReadCharacter decodes one scalar,
 * EncodeCharacter writes it into a 4-byte scratch, and the bytes are copied only if they fit
 * whole. So read and written always stop on a character boundary, which the Pascal-string wrappers
 * rely on to set their length byte.
 */
#include "platform/text/text_encoding_converter.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "platform/core/result_codes.h"
#include "platform/text/mac_roman.hpp"
#include "platform/text/unicode_transcoding.hpp"

struct VigilTextConverter {
  enum class Encoding { kUtf16, kUtf8, kLatin1, kMacRoman };
  // Fixed at creation and the converter's only state, so one converter serves any number of
  // independent conversions.
  Encoding from;
  Encoding to;
};

namespace {

using Encoding = VigilTextConverter::Encoding;
using vigil::text::ReadUtf8Character;

// Same packing as CreateTextEncoding with the default variant, with the format from bit 26: UTF-8
// is 0x0100 | (2 << 26) = 0x08000100 and UTF-16 is plain 0x0100.
constexpr TextEncoding kUtf16 = kTextEncodingUnicodeDefault | (kUnicode16BitFormat << 26);
constexpr TextEncoding kUtf8 = kTextEncodingUnicodeDefault | (kUnicodeUTF8Format << 26);

// Exact match only, so a non-zero variant or any other base finds no encoding.
std::optional<Encoding> EncodingOf(TextEncoding encoding) {
  if (encoding == kUtf16) return Encoding::kUtf16;
  if (encoding == kUtf8) return Encoding::kUtf8;
  if (encoding == kTextEncodingISOLatin1) return Encoding::kLatin1;
  if (encoding == kTextEncodingMacRoman) return Encoding::kMacRoman;
  return std::nullopt;
}

// One character read from the front of the input, or the status that stops.
struct Read {
  char32_t scalar;
  // Input bytes consumed; 0 whenever status is not noErr.
  ByteCount length;
  OSStatus status;
};

Read ReadUtf8(const UInt8 *p, ByteCount left) {
  if (const auto c = ReadUtf8Character(p, left)) return {c->scalar, c->length, noErr};
  // Cut off by the end of the input, but valid as far as it goes: partial.
  if (left < 4) {
    for (const UInt8 second : {UInt8{0x80}, UInt8{0x90}, UInt8{0xA0}}) {
      UInt8 probe[4] = {0, second, 0x80, 0x80};
      // left is at least 1 and below 4, so the copy overwrites only the front of the probe.
      std::memcpy(probe, p, left);
      const auto completed = ReadUtf8Character(probe, sizeof probe);
      if (completed && completed->length > left) return {0, 0, kTextPartialCharErr};
    }
  }
  return {0, 0, kTextMalformedInputErr};
}

Read ReadUtf16(const UInt8 *p, ByteCount left) {
  if (left < 2) return {0, 0, kTextPartialCharErr};
  char16_t units[2];
  // memcpy reads the units in machine order without needing aligned input.
  std::memcpy(units, p, 2);
  // Masking with 0xF800 singles out D800–DFFF; anything else is a whole two-byte character.
  if ((units[0] & 0xF800) != 0xD800) return {units[0], 2, noErr};
  // A low surrogate cannot start a character.
  if (units[0] >= 0xDC00) return {0, 0, kTextMalformedInputErr};
  // A high surrogate needs four bytes; fewer left means the input ends inside the pair.
  if (left < 4) return {0, 0, kTextPartialCharErr};
  std::memcpy(units + 1, p + 2, 2);
  if ((units[1] & 0xFC00) != 0xDC00) return {0, 0, kTextMalformedInputErr};
  return {0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00), 4, noErr};
}

Read ReadCharacter(Encoding encoding, const UInt8 *p, ByteCount left) {
  switch (encoding) {
    case Encoding::kUtf16: return ReadUtf16(p, left);
    case Encoding::kUtf8: return ReadUtf8(p, left);
    // Latin-1 bytes equal their scalar values, and both 8-bit encodings give every byte a
    // character, so reading them never fails.
    case Encoding::kLatin1: return {p[0], 1, noErr};
    case Encoding::kMacRoman: return {vigil::text::MacRomanToUnicode(p[0]), 1, noErr};
  }
  return {0, 0, kTextMalformedInputErr};
}

// The bytes of one character in the encoding, or 0 when it has none.
ByteCount EncodeCharacter(Encoding encoding, char32_t scalar, UInt8 (&out)[4]) {
  switch (encoding) {
    case Encoding::kUtf16: {
      // Units are written in machine order, matching what ReadUtf16 reads.
      char16_t units[2] = {static_cast<char16_t>(scalar), 0};
      if (scalar >= 0x10000) {
        units[0] = static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF));
      }
      const ByteCount size = scalar >= 0x10000 ? 4 : 2;
      std::memcpy(out, units, size);
      return size;
    }
    case Encoding::kUtf8: return vigil::text::WriteUtf8Character(scalar, out);
    case Encoding::kLatin1:
      // Latin-1 holds only U+0000–U+00FF; 0 tells Convert the character is unmappable.
      if (scalar > 0xFF) return 0;
      out[0] = static_cast<UInt8>(scalar);
      return 1;
    case Encoding::kMacRoman:
      if (const auto byte = vigil::text::UnicodeToMacRoman(scalar)) {
        out[0] = *byte;
        return 1;
      }
      return 0;
  }
  return 0;
}

// UTF-8 to UTF-16 and back in one go, when the output has room for the worst
// case and the input is valid; answers false to leave it to the character loop.
bool ConvertWhole(const VigilTextConverter &c, const UInt8 *in, ByteCount inLength, UInt8 *out, ByteCount outLength,
                  ByteCount &read, ByteCount &written) {
  // Each UTF-8 byte yields at most one UTF-16 unit, so outLength / 2 >= inLength guarantees room.
  // The whole input must be valid because this path cannot stop midway with a status.
  if (c.from == Encoding::kUtf8 && c.to == Encoding::kUtf16 && outLength / 2 >= inLength &&
      vigil::text::IsValidUtf8(in, inLength)) {
    // The output may be unaligned for 16-bit units: convert where it is aligned.
    if (reinterpret_cast<std::uintptr_t>(out) % alignof(std::uint16_t) != 0) return false;
    written = 2 * vigil::text::Utf8ToUtf16Units(in, inLength, reinterpret_cast<std::uint16_t *>(out));
    read = inLength;
    return true;
  }
  // Needs an even length and aligned input to view it as 16-bit units. The UTF-8 size is measured
  // first, so a short output or ill-formed input falls back to the loop, which reports how far it
  // got.
  if (c.from == Encoding::kUtf16 && c.to == Encoding::kUtf8 && inLength % 2 == 0 &&
      reinterpret_cast<std::uintptr_t>(in) % alignof(std::uint16_t) == 0) {
    const auto *units = reinterpret_cast<const std::uint16_t *>(in);
    const auto needed = vigil::text::Utf8LengthOfUtf16(units, inLength / 2);
    if (!needed || *needed > outLength) return false;
    written = *vigil::text::Utf16ToUtf8Bytes(units, inLength / 2, out);  // measured: well formed
    read = inLength;
    return true;
  }
  return false;
}

OSStatus Convert(const VigilTextConverter &c, const UInt8 *in, ByteCount inLength, ByteCount &read, UInt8 *out,
                 ByteCount outLength, ByteCount &written) {
  // Zeroed first, so the counts are correct whichever status returns.
  read = written = 0;
  if (ConvertWhole(c, in, inLength, out, outLength, read, written)) return noErr;
  // The loop condition ensures ReadCharacter is called with at least one byte left.
  while (read < inLength) {
    const Read character = ReadCharacter(c.from, in + read, inLength - read);
    if (character.status != noErr) return character.status;
    UInt8 bytes[4];
    const ByteCount size = EncodeCharacter(c.to, character.scalar, bytes);
    if (size == 0) return kTextUnmappableErr;
    // written never exceeds outLength, so the subtraction cannot wrap. A character that does not
    // fit stops the loop before any of it is written: with room 3, h (2 bytes) goes in and é (2
    // bytes) is refused, leaving read at 1.
    if (size > outLength - written) return kTextOutputFullStatus;
    std::memcpy(out + written, bytes, size);
    written += size;
    // read advances only after the output is written, so both counts stay on the same character
    // boundary.
    read += character.length;
  }
  return noErr;
}

OSStatus Create(TextEncoding from, TextEncoding to, VigilTextConverter **out) {
  if (out == nullptr) return paramErr;
  const auto input = EncodingOf(from);
  const auto output = EncodingOf(to);
  if (!input || !output) return kTextNoConversionPathErr;
  // *out is written only on success, so on failure the caller's handle keeps its value.
  try {
    *out = std::make_unique<VigilTextConverter>(VigilTextConverter{*input, *output}).release();
  } catch (const std::bad_alloc &) {
    return memFullErr;
  }
  return noErr;
}

OSStatus Dispose(VigilTextConverter *converter) {
  if (converter == nullptr) return paramErr;
  // Takes ownership so the converter is deleted on return.
  std::unique_ptr<VigilTextConverter> owned(converter);
  return noErr;
}

}  // namespace

extern "C" TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant,
                                           TextEncodingFormat format) {
  // Base takes the low 16 bits, variant ten bits from bit 16 and format the bits from 26; format
  // is not masked.
  return (base & 0xFFFF) | ((variant & 0x3FF) << 16) | (format << 26);
}

extern "C" OSStatus TECCreateConverter(TECObjectRef *newConverter, TextEncoding inputEncoding,
                                       TextEncoding outputEncoding) {
  return Create(inputEncoding, outputEncoding, newConverter);
}

extern "C" OSStatus TECDisposeConverter(TECObjectRef converter) { return Dispose(converter); }

extern "C" OSStatus TECConvertText(TECObjectRef converter, const UInt8 *inputBuffer, ByteCount inputBufferLength,
                                   ByteCount *actualInputLength, UInt8 *outputBuffer, ByteCount outputBufferLength,
                                   ByteCount *actualOutputLength) {
  // A null buffer is allowed only with a zero length. Input problems answer paramErr and output
  // problems kTextMissingOutputErr, and the converter is checked first.
  if (converter == nullptr || (inputBuffer == nullptr && inputBufferLength != 0)) return paramErr;
  if (outputBuffer == nullptr && outputBufferLength != 0) return kTextMissingOutputErr;
  ByteCount read = 0, written = 0;
  const OSStatus status =
      Convert(*converter, inputBuffer, inputBufferLength, read, outputBuffer, outputBufferLength, written);
  // The counts are filled whatever the status, so a caller can resume after the last whole
  // character.
  if (actualInputLength) *actualInputLength = read;
  if (actualOutputLength) *actualOutputLength = written;
  return status;
}

extern "C" OSStatus CreateUnicodeToTextInfo(const UnicodeMapping *mapping, UnicodeToTextInfo *newInfo) {
  if (mapping == nullptr) return paramErr;
  return Create(mapping->unicodeEncoding, mapping->otherEncoding, newInfo);
}

extern "C" OSStatus DisposeUnicodeToTextInfo(UnicodeToTextInfo *info) {
  if (info == nullptr) return paramErr;
  // The caller's handle is cleared after disposal, even when it was already null and Dispose
  // answered paramErr.
  const OSStatus status = Dispose(*info);
  *info = nullptr;
  return status;
}

extern "C" OSStatus ConvertFromUnicodeToPString(UnicodeToTextInfo info, ByteCount unicodeLength,
                                                const UniChar *unicodeString, Str255 pascalString) {
  // unicodeLength counts bytes, not units.
  if (info == nullptr || pascalString == nullptr || (unicodeString == nullptr && unicodeLength != 0)) return paramErr;
  ByteCount read = 0, written = 0;
  // Output starts after the length byte and is capped at 255 bytes, the most a Pascal length byte
  // can state.
  const OSStatus status = Convert(*info, reinterpret_cast<const UInt8 *>(unicodeString), unicodeLength, read,
                                  pascalString + 1, 255, written);
  // Set on every status, so the string holds the characters converted before a stop: 300 x's give
  // 255 with kTextOutputFullStatus.
  pascalString[0] = static_cast<UInt8>(written);
  return status;
}

extern "C" OSStatus CreateTextToUnicodeInfoByEncoding(TextEncoding encoding, TextToUnicodeInfo *newInfo) {
  // The output is always UTF-16.
  return Create(encoding, kUtf16, newInfo);
}

extern "C" OSStatus DisposeTextToUnicodeInfo(TextToUnicodeInfo *info) {
  if (info == nullptr) return paramErr;
  const OSStatus status = Dispose(*info);
  *info = nullptr;
  return status;
}

extern "C" OSStatus ConvertFromPStringToUnicode(TextToUnicodeInfo info, ConstStr255Param pascalString,
                                                ByteCount outputBufferLength, ByteCount *unicodeLength,
                                                UniChar *unicodeString) {
  if (info == nullptr || pascalString == nullptr) return paramErr;
  if (unicodeString == nullptr && outputBufferLength != 0) return kTextMissingOutputErr;
  ByteCount read = 0, written = 0;
  // The length byte gives the input size; a zero-length string converts nothing and answers noErr.
  const OSStatus status = Convert(*info, pascalString + 1, pascalString[0], read,
                                  reinterpret_cast<UInt8 *>(unicodeString), outputBufferLength, written);
  // Bytes, not units: three characters give 6.
  if (unicodeLength) *unicodeLength = written;
  return status;
}
