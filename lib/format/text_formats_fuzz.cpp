// Random text through the field readers and the version, hex and address
// readers. The text sits in a heap block of exactly its size, so a read past
// it is caught; whatever a reader accepts must write back and read again to
// the same value, and every reported position must lie inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "lib/format/hex_data.h"
#include "lib/format/network_addresses.h"
#include "lib/format/version_text.h"
#include "lib/text/field_parsing.h"
#include "platform/core/result_codes.h"

namespace {

// The deleter returns the malloc'ed copy of the input with std::free when the unique_ptr ends.
struct Freed {
  void operator()(void *p) const { std::free(p); }
};

// Any broken rule aborts, which the fuzzer reports as a crash together with the input that caused
// it.
void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckPosition(const char *text, UInt32 length, const char *next, UInt32 remaining) {
  // next must lie within the text, its end included, and remaining must be exactly the bytes after
  // it. With length 10 and next at text + 4, remaining must be 6.
  Check(next >= text && next <= text + length && remaining == UInt32(text + length - next));
}

using Reader = const char *(*)(const char *, UInt32, UInt32 *, const char **, UInt32 *);

void CheckFields(const char *text, UInt32 length) {
  // The four readers share one signature, so each is called the same way, and each field must lie
  // wholly inside the text.
  for (Reader reader : {ParseWord, ParseQuotedWord, ParseLine, ParseCString}) {
    UInt32 fieldLength = 0, remaining = 0;
    const char *next = nullptr;
    const char *field = reader(text, length, &fieldLength, &next, &remaining);
    Check(field >= text && field + fieldLength <= text + length);
    CheckPosition(text, length, next, remaining);
  }
  UInt32 a = 0, b = 0, remaining = 0;
  const char *p = nullptr, *q = nullptr, *next = nullptr;
  UInt16 port = 0;
  ParsePhrase(text, length, ',', &a, &next, &remaining);
  CheckPosition(text, length, next, remaining);
  ParseServer(text, length, &p, &a, &port, &next, &remaining);
  CheckPosition(text, length, next, remaining);
  // Both returned spans, p with length a and q with length b, must end inside the text.
  ParseNameDataField(text, length, &p, &a, &q, &b, &next, &remaining);
  Check(p + a <= text + length && q + b <= text + length);
  CheckPosition(text, length, next, remaining);
  SInt32 track = 0, count = 0;
  // The span is checked only when the reader reports success; otherwise p and a may still hold
  // what earlier calls left in them.
  if (ParseSongTrackInfo(text, length, &track, &count, &p, &a)) Check(p >= text && p + a <= text + length);
}

void CheckVersions(const char *text, UInt32 length) {
  NumVersion parsed;
  UInt32 remaining = 0;
  const char *next = nullptr;
  ParseNumVersion(text, length, &parsed, &next, &remaining);
  CheckPosition(text, length, next, remaining);
  UInt32 version = 0;
  if (TextToNumVersion(text, length, &version) == noErr) {
    char written[32];
    NumVersionToString(version, written);
    // written has room to spare, so a result too long for the 14-byte buffer the header asks for
    // is caught by this length check instead of overrunning the array.
    Check(std::strlen(written) < 14);
  }
}

void CheckHexAndAddresses(const char *text, UInt32 length) {
  UInt8 bytes[64];
  UInt32 count = 0, remaining = 0;
  const char *next = nullptr;
  ParseHexEncodedData(text, length, sizeof bytes, bytes, &count, &next, &remaining);
  Check(count <= sizeof bytes);
  CheckPosition(text, length, next, remaining);
  // At two characters per byte all 64 bytes fit. remaining then receives the written length, and
  // reading that text back must give the same bytes.
  char hex[2 * sizeof bytes];
  DataToHexEncodedText(count, bytes, sizeof hex, hex, &remaining);
  UInt8 again[64];
  UInt32 againCount = 0;
  Check(ParseHexEncodedData(hex, remaining, sizeof again, again, &againCount, nullptr, nullptr) == 1);
  Check(againCount == count && std::memcmp(again, bytes, count) == 0);

  UInt8 mac[6], macAgain[6];
  // A MAC address that was read must survive being written as 17 characters and read again
  // unchanged.
  if (ParseIEEE802Address(text, length, mac, &next, &remaining)) {
    char written[18];
    MACAddressToString(mac, written);
    Check(TextToMACAddress(written, 17, macAgain) == noErr && std::memcmp(mac, macAgain, 6) == 0);
  }
  // The position is checked whether or not the read succeeded, so the reader has to report a
  // position in both cases.
  CheckPosition(text, length, next, remaining);
  const OSStatus macStatus = TextToMACAddress(text, length, mac);
  // Any text may only be accepted or refused with one of these two errors, never with another
  // status.
  Check(macStatus == noErr || macStatus == kLibRangeErr || macStatus == kLibMalformedErr);

  UInt32 address = 0, mask = 0, host = 0;
  UInt16 port = 0;
  const OSStatus status = TextToIPv4Address(text, length, 80, &address, &port, &mask, &host);
  Check(status == noErr || status == kLibRangeErr || status == kLibMalformedErr);
  if (status == noErr) {
    char written[16];
    IPv4AddressToString(address, written);
    UInt32 read = 0;
    // The written text is terminated and passed with length UInt32(-1) and no optional outputs. It
    // must read back to the same address.
    Check(TextToIPv4Address(written, UInt32(-1), 0, &read, nullptr, nullptr, nullptr) == noErr && read == address);
  }
  // Only the bounds of this call are exercised; its result is not checked.
  TextToIPv4Info(text, length, &address, &port, &mask, &host);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // An empty input still gets a real one-byte block, so the pointer is never null while length
  // stays 0.
  std::unique_ptr<char, Freed> exact(static_cast<char *>(std::malloc(size ? size : 1)));
  std::memcpy(exact.get(), data, size);
  const char *text = exact.get();
  const UInt32 length = UInt32(size);
  CheckFields(text, length);
  CheckVersions(text, length);
  CheckHexAndAddresses(text, length);
  return 0;
}
