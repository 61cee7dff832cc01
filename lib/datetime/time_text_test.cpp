/*
 * Checks the split of seconds and both text renderings against fixed cases, up to the largest
 * 32-bit count. Every rendering is written over a buffer that already holds 'old', so each
 * expected text also shows that earlier content is replaced rather than extended.
 */
#include "lib/datetime/time_text.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/core/clock.h"

namespace {

// The length byte first, then that many characters.
std::string Text(const unsigned char *pascal) { return std::string(reinterpret_cast<const char *>(pascal + 1), pascal[0]); }

TEST(TimeText, SplitsSecondsIntoParts) {
  UInt32 days = 9, hours = 9, minutes = 9, secs = 9;
  EXPECT_EQ(SecondsToTimeComponents(90061, &days, &hours, &minutes, &secs), 1u);
  EXPECT_EQ(days, 1u);
  EXPECT_EQ(hours, 1u);
  EXPECT_EQ(minutes, 1u);
  EXPECT_EQ(secs, 1u);
  // 0xFFFFFFFF is 49710 whole days and 23295 seconds more, which is 6 hours, 28 minutes and 15
  // seconds.
  EXPECT_EQ(SecondsToTimeComponents(0xFFFFFFFFu, &days, nullptr, nullptr, nullptr), 15u);
  EXPECT_EQ(days, 49710u);
  // 86399 is the last second of a day; the parts passed as null are skipped.
  EXPECT_EQ(SecondsToTimeComponents(86399, nullptr, &hours, &minutes, nullptr), 59u);
  EXPECT_EQ(hours, 23u);
  EXPECT_EQ(minutes, 59u);
}

TEST(TimeText, ElapsedTimeStrings) {
  struct Case {
    UInt32 seconds;
    const char *withUnits, *plain;
  } const cases[] = {
      {90061, "1d 01h 01m 01s", "1:01:01:01"},
      {59, "0d 00h 00m 59s", "0:00:00:59"},
      {0xFFFFFFFFu, "49710d 06h 28m 15s", "49710:06:28:15"},
  };
  for (const Case &c : cases) {
    Str255 text = {3, 'o', 'l', 'd'};
    SecondsToTimeComponentsString(c.seconds, text, 1);
    EXPECT_EQ(Text(text), c.withUnits);
    SecondsToTimeComponentsString(c.seconds, text, 0);
    EXPECT_EQ(Text(text), c.plain);
  }
}

TEST(TimeText, DateStringsOfClockCounts) {
  struct Case {
    DateTimeRec date;
    const char *dateOnly, *withTime;
  } const cases[] = {
      {{2004, 3, 7, 15, 5, 9, 0}, "2004-3-7", "2004-3-7 3:5:9 PM"},
      {{1904, 1, 1, 0, 0, 0, 0}, "1904-1-1", "1904-1-1 12:0:0 AM"},
      {{2040, 2, 6, 6, 28, 15, 0}, "2040-2-6", "2040-2-6 6:28:15 AM"},
      {{2004, 3, 7, 12, 0, 0, 0}, "2004-3-7", "2004-3-7 12:0:0 PM"},
      {{1999, 12, 31, 11, 59, 59, 0}, "1999-12-31", "1999-12-31 11:59:59 AM"},
  };
  for (const Case &c : cases) {
    UInt32 count = 0;
    // The count comes from the fields, so the renderer must give the same fields back; midnight is
    // expected as 12 AM and noon as 12 PM.
    DateToSeconds(&c.date, &count);
    Str255 text = {3, 'o', 'l', 'd'};
    DateTimeSecondsToString(count, 0, text);
    EXPECT_EQ(Text(text), c.dateOnly);
    DateTimeSecondsToString(count, 1, text);
    EXPECT_EQ(Text(text), c.withTime);
  }
}

}  // namespace
