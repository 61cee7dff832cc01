/*
 * Parses and prints network addresses: 48-bit IEEE 802 (MAC) addresses and IPv4 addresses with an
 * optional port and prefix length. Each parser runs a TextCursor over its input. IPv4 text is read
 * either as four dotted groups or as one number in hex, binary or decimal, and NetworkAfter then
 * turns a '/' prefix length into a mask and a first host. The writers share WriteAddressText,
 * which writes 17 characters with no terminator, and MACAddressToString adds one. Optional outputs
 * go through Set, which skips null pointers.
 */
#include "lib/format/network_addresses.h"

#include <cstdio>
#include <cstring>

#include "lib/format/digits.hpp"
#include "lib/format/number_text.h"
#include "lib/text/ascii.hpp"
#include "lib/text/number_parse.h"
#include "lib/text/text_cursor.hpp"
#include "platform/core/result_codes.h"

namespace {

using vigil::ascii::HexValue;
using vigil::ascii::IsDigit;
using vigil::text::TextCursor;

// Six bytes of two digits plus five colons: 12 + 5 = 17.
constexpr UInt32 kAddressTextLength = 17;

UInt32 Span(const char *begin, const char *end) { return static_cast<UInt32>(end - begin); }

bool StartsWithPrefix(const TextCursor &c, char letter) {
  // OR-ing 0x20 folds an ASCII upper-case letter to lower case, so "0X" and "0x" both match.
  return c.Remaining() >= 2 && c.at[0] == '0' && (c.at[1] | 0x20) == letter;
}

// Four decimal groups of at most 255 separated by single '.'; the cursor ends
// after the fourth group.
OSStatus ReadDotted(TextCursor &c, UInt32 &address) {
  UInt32 value = 0;
  for (int group = 0; group < 4; ++group) {
    if (group > 0) {
      if (c.AtEnd() || *c.at != '.') return kLibMalformedErr;
      ++c.at;
    }
    if (c.AtEnd() || !IsDigit(c.Byte())) return kLibMalformedErr;
    UInt32 number = 0;
    for (; !c.AtEnd() && IsDigit(c.Byte()); ++c.at) {
      number = number * 10 + (c.Byte() - '0');
      // The check runs after each digit, so "256" fails at its third digit with a range error
      // instead of wrapping.
      if (number > 255) return kLibRangeErr;
    }
    value = value << 8 | number;
  }
  address = value;
  return noErr;
}

struct Network {
  UInt32 mask = 0;
  UInt32 firstHost = 0;
};

// The network of a prefix length written after the '/' (none: both 0); a
// prefix without digits or above 32 bits names none.
Network NetworkAfter(const char *slash, const char *end, UInt32 address) {
  if (slash == nullptr) return {};
  TextCursor c(slash + 1, Span(slash + 1, end));
  if (c.AtEnd() || !IsDigit(c.Byte())) return {};
  UInt32 bits = 0;
  for (; !c.AtEnd() && IsDigit(c.Byte()); ++c.at) {
    bits = bits * 10 + (c.Byte() - '0');
    // Stopping as soon as bits exceeds 32 also keeps a long run of digits from overflowing.
    if (bits > 32) return {};
  }
  const UInt32 mask = bits == 0 ? 0 : ~UInt32{0} << (32 - bits);
  return {mask, (address & mask) | 1};
}

template <typename T>
void Set(T *out, T value) {
  if (out) *out = value;
}

void WriteAddressText(const UInt8 *address, char *out) {
  const char *digits = vigil::format::kUpperDigits;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) *out++ = ':';
    *out++ = digits[address[i] >> 4];
    *out++ = digits[address[i] & 0xF];
  }
}

}  // namespace

extern "C" SInt32 ParseIEEE802Address(const char *text, UInt32 length, UInt8 *outAddress, const char **outNext,
                                      UInt32 *outRemaining) {
  TextCursor c(text, length);
  c.SkipSpace();
  UInt8 nibbles[12];
  int count = 0;
  // ':', '-' and ' ' are skipped anywhere, even repeated, and reading stops once 12 digits are
  // collected.
  while (!c.AtEnd() && count < 12) {
    const std::uint8_t byte = c.Byte();
    ++c.at;
    const int value = HexValue(byte);
    if (value >= 0) {
      nibbles[count++] = static_cast<UInt8>(value);
    } else if (byte != ':' && byte != '-' && byte != ' ') {
      break;
    }
  }
  c.Report(outNext, outRemaining);
  // With fewer than 12 digits nothing goes to outAddress, but the stopping point has already been
  // reported.
  if (count < 12) return 0;
  if (outAddress) {
    for (int i = 0; i < 6; ++i) outAddress[i] = static_cast<UInt8>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
  }
  return 1;
}

extern "C" OSStatus TextToMACAddress(const char *text, UInt32 length, UInt8 *outAddress) {
  TextCursor c = TextCursor::Measured(text, length);
  c.SkipSpace();
  UInt8 address[6];
  for (int group = 0; group < 6; ++group) {
    if (group > 0) {
      // Exactly one separator must lie between groups. A group may have more than two digits as
      // long as its value fits, so "0FF" is 255 and "100" is a range error.
      if (c.AtEnd() || (*c.at != ' ' && *c.at != '-' && *c.at != ':')) return kLibMalformedErr;
      ++c.at;
    }
    if (c.AtEnd() || HexValue(c.Byte()) < 0) return kLibMalformedErr;
    UInt32 value = 0;
    for (int digit; !c.AtEnd() && (digit = HexValue(c.Byte())) >= 0; ++c.at) {
      value = value * 16 + static_cast<UInt32>(digit);
      if (value > 255) return kLibRangeErr;
    }
    address[group] = static_cast<UInt8>(value);
  }
  // The address is copied out only after all six groups have parsed.
  if (outAddress) std::memcpy(outAddress, address, sizeof address);
  return noErr;
}

extern "C" void IEEE802AddressToText(const UInt8 *address, char *outText, UInt32 *outLength) {
  if (outText) WriteAddressText(address, outText);
  Set(outLength, kAddressTextLength);
}

extern "C" void MACAddressToText(const UInt8 *address, char *outText, UInt32 *outLength) {
  IEEE802AddressToText(address, outText, outLength);
}

extern "C" char *MACAddressToString(const UInt8 *address, char *buffer) {
  WriteAddressText(address, buffer);
  // The buffer needs 18 bytes: 17 characters and the terminator.
  buffer[kAddressTextLength] = '\0';
  return buffer;
}

extern "C" OSStatus TextToIPv4Address(const char *text, UInt32 length, UInt16 defaultPort, UInt32 *outAddress,
                                      UInt16 *outPort, UInt32 *outSubnetMask, UInt32 *outFirstHost) {
  TextCursor c = TextCursor::Measured(text, length);
  c.SkipSpace();
  // The port is the first ':' after the leading space, and its text runs to the end of the input.
  const char *colon = c.Find(':');
  const UInt16 port = colon ? static_cast<UInt16>(TextToInt32(colon + 1, Span(colon + 1, c.end), 10)) : defaultPort;
  UInt32 address = 0;
  // For the dotted form the '/' is looked for only after the fourth group; for the other forms it
  // is looked for from the address's start.
  const char *afterAddress = c.at;  // where a '/' is looked for
  if (StartsWithPrefix(c, 'x')) {
    address = static_cast<UInt32>(TextToInt32(c.at + 2, c.Remaining() - 2, 16));
  } else if (StartsWithPrefix(c, 'b')) {
    address = static_cast<UInt32>(TextToInt32(c.at + 2, c.Remaining() - 2, 2));
  } else if (c.Remaining() < 2 || c.Find('.')) {
    TextCursor dotted = c;
    if (const OSStatus status = ReadDotted(dotted, address); status != noErr) return status;
    afterAddress = dotted.at;
  } else {
    address = static_cast<UInt32>(TextToInt32(c.at, c.Remaining(), 10));
  }
  // Without a '/' NetworkAfter returns a zero mask and first host.
  const Network network = NetworkAfter(TextCursor(afterAddress, Span(afterAddress, c.end)).Find('/'), c.end, address);
  Set(outAddress, address);
  Set(outPort, port);
  Set(outSubnetMask, network.mask);
  Set(outFirstHost, network.firstHost);
  return noErr;
}

extern "C" SInt32 TextToIPv4Info(const char *text, UInt32 length, UInt32 *outAddress, UInt16 *outPort,
                                 UInt32 *outSubnetMask, UInt32 *outFirstHost) {
  TextCursor c(text, length);
  c.SkipSpace();
  // Unlike TextToIPv4Address, this uses the last ':' and a port of 0 when there is none.
  const char *colon = c.FindLast(':');
  const UInt16 port = colon ? static_cast<UInt16>(DecimalTextToNumber(colon + 1, Span(colon + 1, c.end))) : 0;
  TextCursor a(c.at, Span(c.at, colon ? colon + 1 : c.end));  // the address part
  UInt32 address = 0;
  if (StartsWithPrefix(a, 'x')) {
    address = HexTextToNumber(a.at + 2, a.Remaining() - 2);
  } else if (StartsWithPrefix(a, 'b')) {
    address = BinaryTextToNumber(a.at + 2, a.Remaining() - 2);
  } else if (!a.AtEnd() && *a.at == '$') {
    address = HexTextToNumber(a.at + 1, a.Remaining() - 1);
  } else if (!a.AtEnd() && *a.at == '#') {
    address = static_cast<UInt32>(DecimalTextToNumber(a.at + 1, a.Remaining() - 1));
  } else if (c.Find('.')) {
    // A malformed or out-of-range dotted address returns 0, and no output is written.
    if (ReadDotted(a, address) != noErr) return 0;
  } else {
    address = static_cast<UInt32>(DecimalTextToNumber(a.at, a.Remaining()));
  }
  // The prefix comes from the last '/' anywhere in the text.
  const Network network = NetworkAfter(c.FindLast('/'), c.end, address);
  Set(outAddress, address);
  Set(outPort, port);
  Set(outSubnetMask, network.mask);
  Set(outFirstHost, network.firstHost);
  return 1;
}

extern "C" SInt32 TextToIPAddress(const char *text, UInt32 length, UInt32 *outAddress, UInt16 *outPort) {
  // The same rules as TextToIPv4Info, with the mask and first host thrown away.
  return TextToIPv4Info(text, length, outAddress, outPort, nullptr, nullptr);
}

extern "C" char *IPv4AddressToString(UInt32 address, char *buffer) {
  std::sprintf(buffer, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF);
  return buffer;
}
