#include "lib/datetime/rfc822_date.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/clock.h"

namespace {

UInt32 Count(int year, int month, int day, int hour, int minute, int second) {
  const DateTimeRec date{static_cast<SInt16>(year), static_cast<SInt16>(month),  static_cast<SInt16>(day),
                         static_cast<SInt16>(hour), static_cast<SInt16>(minute), static_cast<SInt16>(second),
                         0};
  UInt32 count = 0;
  DateToSeconds(&date, &count);
  return count;
}

// The text in a heap block of exactly its length, so that a read past it is
// caught. An empty text is passed as the empty C string, as length 0 means.
UInt32 ParseExactly(const std::string &text, DateTimeRecord *record = nullptr) {
  const auto copy = std::make_unique<char[]>(std::max<std::size_t>(text.size(), 1));
  std::memcpy(copy.get(), text.c_str(), std::max<std::size_t>(text.size(), 1));
  return RFC822TextToDateTime(copy.get(), static_cast<UInt32>(text.size()), record);
}

TEST(RFC822Date, ReadsTheAcceptedForms) {
  struct Case {
    const char *text;
    UInt32 expected;
  } const cases[] = {
      {"Mon, 05 Jan 2004 10:20:30 GMT", Count(2004, 1, 5, 10, 20, 30)},
      {"5 Jan 04 10:20 +0100", Count(2004, 1, 5, 9, 20, 0)},
      {"Tuesday, 6-Jan-2004 23:30:00 -0800", Count(2004, 1, 7, 7, 30, 0)},
      {"05 jan 1999 10:20:30 est", Count(1999, 1, 5, 15, 20, 30)},
      {"05 Jan 1999 10:20:30 -0500", Count(1999, 1, 5, 15, 20, 30)},
      {"05 Jan 1999 10:20:30 UTC", Count(1999, 1, 5, 10, 20, 30)},  // 'UT' and ignored text
      {"  mon ,5 JAN 2004 10 : 20 : 30 pdt (comment)", Count(2004, 1, 5, 17, 20, 30)},
      {"1 Jan 20 00:00 GMT", Count(2020, 1, 1, 0, 0, 0)},
      {"1 Jan 21 00:00 GMT", Count(1921, 1, 1, 0, 0, 0)},
      {"1 Jan 0020 00:00 GMT", Count(2020, 1, 1, 0, 0, 0)},
      {"12 Dec 2004 12:00 + 0130", Count(2004, 12, 12, 10, 30, 0)},
      {"Sun, 31 Jan 2004 12:00 CDT", Count(2004, 1, 31, 17, 0, 0)},
      {"Fri, 1 Jan 1904 00:00:00 GMT", 0},  // the first count, 0 like a failure
      {"Mon, 6 Feb 2040 06:28:15 GMT", 0xFFFFFFFFu},
      {"Mon, 6 Feb 2040 07:28:15 +0100", 0xFFFFFFFFu},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ParseExactly(c.text), c.expected) << c.text;
    EXPECT_EQ(RFC822TextToDateTime(c.text, 0, nullptr), c.expected) << c.text;
  }
}

TEST(RFC822Date, FillsTheUniversalRecord) {
  DateTimeRecord record{};
  ASSERT_EQ(RFC822TextToDateTime("Mon, 05 Jan 2004 10:20:30 GMT", 0, &record), Count(2004, 1, 5, 10, 20, 30));
  const DateTimeRecord expected{2004, 1, 5, 10, 20, 30, 2};
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
  ASSERT_NE(RFC822TextToDateTime("Sat, 03 Jan 2004 23:30 -0800", 0, &record), 0u);
  EXPECT_EQ(record.day, 4);
  EXPECT_EQ(record.dayOfWeek, 1);  // the universal date's weekday, not the text's
  DateTimeRecord untouched{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(RFC822TextToDateTime("05 Jan 2004 10:20:30", 0, &untouched), 0u);
  EXPECT_EQ(untouched.year, 1);
}

TEST(RFC822Date, RejectsEverythingElse) {
  for (const char *text : {
           "05 Jan 2004 10:20:30",          // no zone
           "05 Jan 2004 10:20:30 ",         // no zone after white space
           "05 Foo 2004 10:20 GMT",         // unknown month
           "05 January 2004 10:20 GMT",     // the year cannot follow 'uary'
           "05 Jan 2004 1020 GMT",          // no ':'
           "05 Jan 2004 10:20 XYZ",         // unknown zone
           "05 Jan 2004 10:20 Z",           // military zones are not known
           "05 Jan 2004 10:20 *0100",       // no sign
           "05 Jan 2004 10:20 +100",        // three-digit offset
           "05 Jan 2004 10:20 +01000",      // five-digit offset
           "05 Jan 2004 10:20 +",           // sign and nothing
           "05 Jan 2004 10:20 + ",          // sign and white space
           "105 Jan 2004 10:20 GMT",        // three-digit day
           "Jan 2004 10:20 GMT",            // no day
           "05 Jan 20045 10:20 GMT",        // five-digit year
           "05 Jan 2 10:20 GMT",            // one-digit year
           "05 Jan 2004 100:20 GMT",        // three-digit hour
           "05 Jan 2004 10:2 GMT",          // one-digit minute
           "05 Jan 2004 10:20:3 GMT",       // one-digit second
           "05 Jan 2004 10:20: GMT",        // ':' and no second
           "Foo, 05 Jan 2004 10:20 GMT",    // not a weekday
           "05 Jan 1850 10:20 GMT",         // before the first count
           "05 Jan 2050 10:20 GMT",         // after the last count
           "Mon, 6 Feb 2040 06:28:16 GMT",  // one second after the last count
           "Thu, 31 Dec 1903 23:59:59 GMT", // one second before the first
           "1 Jan 1904 00:00 +0100",        // universal time in 1903
           "05 Jan 99 10:20",
           "",
           "   ",
           "Mon",
       }) {
    EXPECT_EQ(ParseExactly(text), 0u) << '"' << text << '"';
  }
  EXPECT_EQ(RFC822TextToDateTime(nullptr, 5, nullptr), 0u);
}

// However the text is cut, nothing past the given length is read: a cut
// inside the date gives 0, a cut after a whole zone name or offset the full date.
TEST(RFC822Date, EveryCutOfADateStaysWithinTheLength) {
  struct Case {
    std::string full, zone;
  } const cases[] = {
      {"Tuesday, 6-Jan-2004 23:30:00 -0800 (PST)", "-0800"},
      {"Mon, 05 Jan 2004 10:20:30 GMT", "GMT"},
      {"5 Jan 04 10:20 EDT", "EDT"},
  };
  for (const Case &c : cases) {
    const UInt32 whole = ParseExactly(c.full);
    ASSERT_NE(whole, 0u) << c.full;
    const std::size_t zoneEnd = c.full.find(c.zone) + c.zone.size();
    for (std::size_t length = 0; length <= c.full.size(); ++length) {
      const UInt32 result = ParseExactly(c.full.substr(0, length));
      EXPECT_EQ(result, length >= zoneEnd ? whole : 0u) << c.full.substr(0, length);
    }
  }
  // A cut that leaves a shorter zone name: 'EDT' cut to 'ED' is no zone.
  EXPECT_EQ(ParseExactly("5 Jan 04 10:20 ED"), 0u);
}

TEST(RFC822Date, Tables) {
  EXPECT_STREQ(kRFC822DayStrings[0], "mon");
  EXPECT_STREQ(kRFC822DayStrings[6], "sun");
  EXPECT_STREQ(kRFC822MonthStrings[0], "jan");
  EXPECT_STREQ(kRFC822MonthStrings[11], "dec");
  for (const RFC822Zone &zone : kRFC822Zones) EXPECT_EQ(std::strlen(zone.name), zone.nameLength) << zone.name;
  EXPECT_STREQ(kRFC822Zones[1].name, "UT");
  EXPECT_EQ(kRFC822Zones[9].offset, 700);
  EXPECT_EQ(kRFC822Zones[9].sign, -1);
}

}  // namespace
