#include "lib/datetime/rfc822_date.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "lib/text/ascii.hpp"
#include "platform/core/clock.h"
#include "platform/core/clock_count.hpp"

extern "C" const char *const kRFC822DayStrings[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

extern "C" const char *const kRFC822MonthStrings[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};

extern "C" const RFC822Zone kRFC822Zones[10] = {
    {"GMT", 3, 0, 1},    {"UT", 2, 0, 1},     {"EST", 3, 500, -1}, {"EDT", 3, 400, -1},
    {"CST", 3, 600, -1}, {"CDT", 3, 500, -1}, {"MST", 3, 700, -1}, {"MDT", 3, 600, -1},
    {"PST", 3, 800, -1}, {"PDT", 3, 700, -1},
};

namespace {

namespace ascii = vigil::ascii;

// The unread rest of the text; every step advances it.
struct Cursor {
  const char *p;
  UInt32 remaining;

  std::uint8_t Peek() const { return static_cast<std::uint8_t>(*p); }
  void Advance(UInt32 count = 1) {
    p += count;
    remaining -= count;
  }
};

void SkipWhiteSpace(Cursor *cursor) {
  while (cursor->remaining > 0 && ascii::IsSpace(cursor->Peek())) cursor->Advance();
}

// Separators between the parts: anything but letters and digits.
void SkipSeparators(Cursor *cursor) {
  while (cursor->remaining > 0 && !ascii::IsAlnum(cursor->Peek())) cursor->Advance();
}

// Three letters folded to lower case and packed, for comparing names at once.
constexpr std::uint32_t Key3(const char *s) {
  return std::uint32_t{ascii::ToLower(static_cast<std::uint8_t>(s[0]))} << 16 |
         std::uint32_t{ascii::ToLower(static_cast<std::uint8_t>(s[1]))} << 8 |
         ascii::ToLower(static_cast<std::uint8_t>(s[2]));
}

template <std::size_t N>
int IndexOfName(const char *const (&names)[N], const char *text) {
  const std::uint32_t key = Key3(text);
  for (std::size_t i = 0; i < N; ++i) {
    if (Key3(names[i]) == key) return static_cast<int>(i);
  }
  return -1;
}

// An optional weekday name ('Mon', 'Monday'), its trailing white space and one
// ','; its value is not used, the weekday is recomputed from the date.
void RFC822ParseDayOfWeek(Cursor *cursor) {
  SkipWhiteSpace(cursor);
  if (cursor->remaining < 3 || !ascii::IsAlpha(cursor->Peek())) return;
  if (IndexOfName(kRFC822DayStrings, cursor->p) < 0) return;
  cursor->Advance(3);
  while (cursor->remaining > 0 && !ascii::IsSpace(cursor->Peek()) && cursor->Peek() != ',') cursor->Advance();
  SkipWhiteSpace(cursor);
  if (cursor->remaining > 0 && cursor->Peek() == ',') cursor->Advance();
}

// A run of decimal digits after any separators. The whole run is consumed; its
// value counts only when it has minDigits to maxDigits digits.
std::optional<int> RFC822ParseNumber(Cursor *cursor, int minDigits, int maxDigits) {
  SkipSeparators(cursor);
  int digits = 0, value = 0;
  while (cursor->remaining > 0 && ascii::IsDigit(cursor->Peek())) {
    if (digits < maxDigits) value = value * 10 + (cursor->Peek() - '0');
    ++digits;
    cursor->Advance();
  }
  if (digits < minDigits || digits > maxDigits) return std::nullopt;
  return value;
}

// The first three letters of a month name, after any separators: 1 to 12, or 0.
int RFC822ParseMonth(Cursor *cursor) {
  SkipSeparators(cursor);
  if (cursor->remaining < 3) return 0;
  const int index = IndexOfName(kRFC822MonthStrings, cursor->p);
  if (index < 0) return 0;
  cursor->Advance(3);
  return index + 1;
}

// A zone name of the table or '+'/'-' and four digits hhmm, as seconds east.
std::optional<SInt32> RFC822ParseZone(Cursor *cursor) {
  SkipWhiteSpace(cursor);
  if (cursor->remaining == 0) return std::nullopt;
  SInt32 offset = 0, sign = 1;
  if (ascii::IsAlpha(cursor->Peek())) {
    const RFC822Zone *found = nullptr;
    for (const RFC822Zone &zone : kRFC822Zones) {
      if (zone.nameLength > cursor->remaining) continue;
      UInt32 i = 0;
      while (i < zone.nameLength && ascii::ToLower(static_cast<std::uint8_t>(cursor->p[i])) ==
                                        ascii::ToLower(static_cast<std::uint8_t>(zone.name[i])))
        ++i;
      if (i == zone.nameLength) {
        found = &zone;
        break;
      }
    }
    if (found == nullptr) return std::nullopt;
    cursor->Advance(found->nameLength);
    offset = found->offset;
    sign = found->sign;
  } else {
    if (cursor->Peek() != '+' && cursor->Peek() != '-') return std::nullopt;
    sign = cursor->Peek() == '+' ? 1 : -1;
    cursor->Advance();
    SkipWhiteSpace(cursor);
    if (cursor->remaining == 0) return std::nullopt;
    const std::optional<int> hhmm = RFC822ParseNumber(cursor, 4, 4);
    if (!hhmm) return std::nullopt;
    offset = *hhmm;
  }
  return sign * (offset / 100 * 3600 + offset % 100 * 60);
}

// Two-digit years: 0 to 20 are this century's, 21 to 99 the last one's.
SInt16 FullYear(int year) {
  if (year <= 20) return static_cast<SInt16>(2000 + year);
  if (year <= 99) return static_cast<SInt16>(1900 + year);
  return static_cast<SInt16>(year);
}

// The universal-time count of the date in the text, or nothing.
std::optional<UInt32> Parse(Cursor cursor) {
  // Every part before the zone must leave text behind it.
  const auto more = [&cursor] { return cursor.remaining > 0; };
  RFC822ParseDayOfWeek(&cursor);
  if (!more()) return std::nullopt;
  const std::optional<int> day = RFC822ParseNumber(&cursor, 1, 2);
  if (!day || !more()) return std::nullopt;
  const int month = RFC822ParseMonth(&cursor);
  if (month == 0 || !more()) return std::nullopt;
  const std::optional<int> year = RFC822ParseNumber(&cursor, 2, 4);
  if (!year || !more()) return std::nullopt;
  const std::optional<int> hour = RFC822ParseNumber(&cursor, 1, 2);
  if (!hour || !more()) return std::nullopt;
  SkipWhiteSpace(&cursor);
  if (!more() || cursor.Peek() != ':') return std::nullopt;
  cursor.Advance();
  const std::optional<int> minute = RFC822ParseNumber(&cursor, 2, 2);
  if (!minute || !more()) return std::nullopt;
  std::optional<int> second = 0;
  SkipWhiteSpace(&cursor);
  if (more() && cursor.Peek() == ':') {
    cursor.Advance();
    second = RFC822ParseNumber(&cursor, 2, 2);
    if (!second) return std::nullopt;
  }
  if (!more()) return std::nullopt;
  const std::optional<SInt32> zone = RFC822ParseZone(&cursor);
  if (!zone) return std::nullopt;

  const DateTimeRec local{FullYear(*year), static_cast<SInt16>(month), static_cast<SInt16>(*day),
                          static_cast<SInt16>(*hour),  static_cast<SInt16>(*minute), static_cast<SInt16>(*second),
                          0};
  const int64_t universal = vigil::WideSecondsFromDate(local) - *zone;
  // An instant the 32-bit count cannot hold is not read as some other date.
  if (universal < 0 || universal > int64_t{UINT32_MAX}) return std::nullopt;
  return static_cast<UInt32>(universal);
}

}  // namespace

extern "C" UInt32 RFC822TextToDateTime(const char *text, UInt32 len, DateTimeRecord *outRecord) {
  if (text == nullptr) return 0;
  if (len == 0) len = static_cast<UInt32>(std::strlen(text));
  const std::optional<UInt32> count = Parse(Cursor{text, len});
  if (!count) return 0;
  if (outRecord != nullptr) SecondsToDate(*count, outRecord);
  return *count;
}
