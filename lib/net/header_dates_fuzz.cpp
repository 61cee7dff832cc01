// Random texts through the mail-date reader and the MIME header routines. Every
// text sits in a heap block of exactly its length, so a read past the length is
// caught; the same date read from a terminated copy (length 0) must give the
// same answer, and a date read must hold a record that converts back to it.
//
// Input: one byte that cuts the text (the counted length is that share of it),
// then the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "lib/datetime/rfc822_date.h"
#include "lib/net/mime_headers.h"
#include "lib/net/mime_types.h"
#include "platform/core/clock.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::unique_ptr<char[]> Exactly(const std::uint8_t *data, std::size_t size) {
  auto block = std::make_unique<char[]>(std::max<std::size_t>(size, 1));
  if (size > 0) std::memcpy(block.get(), data, size);
  return block;
}

void ReadDate(const char *text, UInt32 length) {
  DateTimeRecord record{};
  const UInt32 count = RFC822TextToDateTime(text, length, &record);
  if (count == 0) return;
  UInt32 back = 0;
  DateToSeconds(&record, &back);
  Check(back == count);
  Check(record.month >= 1 && record.month <= 12 && record.day >= 1 && record.day <= 31);
  Check(record.hour >= 0 && record.hour <= 23 && record.dayOfWeek >= 1 && record.dayOfWeek <= 7);
}

void ReadHeaders(const char *header, UInt32 length) {
  const char *end = header + (length == 0 ? std::strlen(header) : length);
  for (const char *name : {"Date", "Subject", "To", "Content-Length", "X"}) {
    const char *value = nullptr;
    UInt32 valueLength = 0;
    if (FindMIMEHeaderField(header, length, name, 0, &value, &valueLength)) {
      Check(value >= header && value + valueLength <= end);
    }
  }
  DateTimeRecord record{};
  FindMIMEHeaderBestDate(header, length, &record);
  SInt32 contentLength = 0;
  FindMIMEHeaderContentLength(header, length, &contentLength);
  char type[16];
  UInt32 typeLength = 0;
  if (MapFilenameExtensionToMIMEType(std::min<UInt32>(length, 8), header, sizeof type, &typeLength, type)) {
    Check(typeLength <= sizeof type);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2 || size > 4096) return 0;
  const std::size_t textSize = size - 1;
  const std::uint8_t *text = data + 1;
  const std::size_t cut = std::max<std::size_t>(1, textSize * data[0] / 255);

  // Counted: the whole text and a cut of it, each in a block of its own length.
  const auto whole = Exactly(text, textSize);
  const auto part = Exactly(text, cut);
  ReadDate(whole.get(), static_cast<UInt32>(textSize));
  ReadDate(part.get(), static_cast<UInt32>(cut));
  ReadHeaders(whole.get(), static_cast<UInt32>(textSize));
  ReadHeaders(part.get(), static_cast<UInt32>(cut));

  // Terminated: the same bytes up to the first zero, read with length 0.
  const std::size_t terminated = std::find(text, text + textSize, 0) - text;
  if (terminated > 0) {
    auto copy = std::make_unique<char[]>(terminated + 1);
    std::memcpy(copy.get(), text, terminated);
    copy[terminated] = '\0';
    const UInt32 counted = RFC822TextToDateTime(copy.get(), static_cast<UInt32>(terminated), nullptr);
    Check(RFC822TextToDateTime(copy.get(), 0, nullptr) == counted);
    ReadDate(copy.get(), 0);
    ReadHeaders(copy.get(), 0);
  }
  return 0;
}
