#include "lib/datetime/epoch_conversions.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "tests/support/scoped_environment.hpp"

namespace {

// A copy of a field of the packed wide value, which may sit unaligned.
template <typename T>
T Field(T value) {
  return value;
}

MachineLocation WithDeltaWord(SInt32 word) { return MachineLocation{1, 1, word}; }
MachineLocation WithDelta(SInt32 delta) { return WithDeltaWord(static_cast<SInt32>(static_cast<UInt32>(delta) & 0xFFFFFFu)); }

TEST(EpochConversions, GMTDeltaOfLocationRecords) {
  const MachineLocation unset{0, 0, 0};
  EXPECT_EQ(GetGMTDelta(&unset), -28800);
  EXPECT_EQ(MacToUTCSeconds(2082844800u, &unset), 28800u);
  const MachineLocation westOfGreenwich = WithDeltaWord(0x00FFF1F0);
  EXPECT_EQ(GetGMTDelta(&westOfGreenwich), -3600);
  const MachineLocation highByteSet = WithDeltaWord(static_cast<SInt32>(0x80000E10u));
  EXPECT_EQ(GetGMTDelta(&highByteSet), 3600);
  const MachineLocation onTheMeridian{100, 200, 0};  // set, and no offset
  EXPECT_EQ(GetGMTDelta(&onTheMeridian), 0);
}

TEST(EpochConversions, FixedEpochs) {
  EXPECT_EQ(MacToUnixSeconds(2082844800u), 0u);
  EXPECT_EQ(UnixToMacSeconds(0), 2082844800u);
  const MachineLocation east = WithDelta(3600);
  EXPECT_EQ(MacToUTCSeconds(2082848400u, &east), 0u);
  EXPECT_EQ(UTCToMacSeconds(0, &east), 2082848400u);
  const MachineLocation utc = WithDelta(0);
  EXPECT_EQ(MacToNTPSeconds(0, &utc), 126144000u);
  EXPECT_EQ(NTPToMacSeconds(126144000u, &utc), 0u);
  EXPECT_EQ(MacToAppleSingleSeconds(3029529600u, &utc), 0);
  EXPECT_EQ(AppleSingleToMacSeconds(0, &utc), 3029529600u);

  UTCDateTime wide{9, 9, 9};
  AppleSingleToUTCDateTime(0, &utc, &wide);
  EXPECT_EQ(Field(wide.highSeconds), 0);
  EXPECT_EQ(Field(wide.lowSeconds), 3029529600u);
  EXPECT_EQ(Field(wide.fraction), 0);
  EXPECT_EQ(UTCDateTimeToAppleSingleSeconds(&wide, &utc), 0);
  AppleSingleToUTCDateTime(-2147483647 - 1, &east, &wide);  // 1931, still after 1904
  EXPECT_EQ(Field(wide.highSeconds), 0);
  EXPECT_EQ(Field(wide.lowSeconds), 3029529600u - 2147483648u + 3600u);
  AppleSingleToUTCDateTime(2147483647, &east, &wide);  // 2068: beyond 32 bits
  EXPECT_EQ(Field(wide.highSeconds), 1);
  EXPECT_EQ(Field(wide.lowSeconds), static_cast<UInt32>(3029529600LL + 2147483647LL + 3600LL));
  EXPECT_EQ(UTCDateTimeToAppleSingleSeconds(&wide, &east), 2147483647);
  // -3029529601 does not fit the 32-bit argument; it arrives as 2^32 less,
  // the count 2^32 - 1.
  AppleSingleToUTCDateTime(static_cast<SInt32>(-3029529601LL), &utc, &wide);
  EXPECT_EQ(Field(wide.highSeconds), 0);
  EXPECT_EQ(Field(wide.lowSeconds), 0xFFFFFFFFu);
}

// Local fields and offset of a Unix instant in a zone, from the date command.
struct LocalTime {
  DateTimeRec date;
  SInt32 offset;
};

LocalTime DateCommand(const std::string &zone, std::int64_t instant) {
  const std::string command = "TZ='" + zone + "' date -d @" + std::to_string(instant) + " '+%Y %m %d %H %M %S %z'";
  FILE *pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, zoneOffset = 0;
  const int read = std::fscanf(pipe, "%d %d %d %d %d %d %d", &year, &month, &day, &hour, &minute, &second, &zoneOffset);
  pclose(pipe);
  EXPECT_EQ(read, 7) << command;
  const int sign = zoneOffset < 0 ? -1 : 1;
  const int hhmm = zoneOffset * sign;
  return LocalTime{{static_cast<SInt16>(year), static_cast<SInt16>(month), static_cast<SInt16>(day),
                    static_cast<SInt16>(hour), static_cast<SInt16>(minute), static_cast<SInt16>(second), 0},
                   sign * (hhmm / 100 * 3600 + hhmm % 100 * 60)};
}

// Instants and zones against the date command: the location record carries the
// zone's offset at the instant, and every count wraps to 32 bits as the date
// command's local fields do.
TEST(EpochConversions, AgreeWithTheDateCommand) {
  const char *zones[] = {"UTC0", "JST-9", "<-03>3", "CET-1CEST,M3.5.0,M10.5.0/3"};
  const std::int64_t instants[] = {
      -2082844800,  // 1904-01-01 00:00:00 UTC: clock count 0 in universal time
      -2208988800,  // 1900-01-01, the NTP epoch
      -1,           0, 946684800,  // the AppleSingle epoch
      1711846799,   1711846800,    // the spring change in central Europe, 2024
      1729990799,   1729990800,    // and the autumn one
      2147483647,   2147483648,    // where signed 32-bit Unix time wraps
      2212122495,                  // 2040-02-06 06:28:15 UTC: the last clock count
      4294967295,   4294967296,    // where unsigned 32-bit Unix time wraps
  };
  for (const char *zone : zones) {
    for (const std::int64_t instant : instants) {
      const LocalTime local = DateCommand(zone, instant);
      UInt32 clockCount = 0;
      DateToSeconds(&local.date, &clockCount);
      const MachineLocation location = WithDelta(local.offset);
      const UInt32 utc = static_cast<UInt32>(instant);
      const std::string where = std::string(zone) + " @" + std::to_string(instant);
      EXPECT_EQ(UTCToMacSeconds(utc, &location), clockCount) << where;
      EXPECT_EQ(MacToUTCSeconds(clockCount, &location), utc) << where;
      EXPECT_EQ(MacToUnixSeconds(clockCount), static_cast<UInt32>(instant + local.offset)) << where;
      EXPECT_EQ(UnixToMacSeconds(static_cast<UInt32>(instant + local.offset)), clockCount) << where;
      EXPECT_EQ(MacToNTPSeconds(clockCount, &location), static_cast<UInt32>(instant + 2208988800)) << where;
      EXPECT_EQ(NTPToMacSeconds(static_cast<UInt32>(instant + 2208988800), &location), clockCount) << where;
      EXPECT_EQ(MacToAppleSingleSeconds(clockCount, &location), static_cast<SInt32>(static_cast<UInt32>(instant - 946684800)))
          << where;
      EXPECT_EQ(AppleSingleToMacSeconds(static_cast<SInt32>(static_cast<UInt32>(instant - 946684800)), &location),
                clockCount)
          << where;
    }
  }
}

// With no record, the zone is the C library's for the present moment.
TEST(EpochConversions, CurrentLocationFollowsTZ) {
  for (const char *zone : {"UTC0", "JST-9", "<-03>3", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    vigil::testing::ScopedEnvironment environment;
    environment.set("TZ", zone);
    const std::time_t now = std::time(nullptr);
    const LocalTime local = DateCommand(zone, now);
    EXPECT_EQ(GetGMTDelta(nullptr), local.offset) << zone;
    const UInt32 utcNow = GetUTCSeconds(nullptr);
    EXPECT_LE(static_cast<std::int64_t>(utcNow) - now, 2) << zone;
    EXPECT_GE(static_cast<std::int64_t>(utcNow) - now, 0) << zone;
    UInt32 clockCount = 0;
    DateToSeconds(&local.date, &clockCount);
    EXPECT_EQ(MacToUTCSeconds(clockCount, nullptr), static_cast<UInt32>(now)) << zone;
  }
  tzset();
}

TEST(EpochConversions, LongDates) {
  LongDateRec date{};
  SecondsToLongDateTime(3'034'627'200u, &date);  // 2000-02-29, a Tuesday
  EXPECT_EQ(date.era, 1);
  EXPECT_EQ(date.year, 2000);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 29);
  EXPECT_EQ(date.dayOfWeek, 3);
  EXPECT_EQ(date.dayOfYear, 60);
  EXPECT_EQ(date.hour, 0);
  const DateTimeRecord carried{2004, 13, 1, 13, 0, 0, 0};  // January 2005, afternoon
  DateTimeToLongDateTime(&carried, &date);
  EXPECT_EQ(date.year, 2005);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(date.hour, 13);
  EXPECT_EQ(date.pm, 1);
  EXPECT_EQ(date.dayOfWeek, 7);
  EXPECT_EQ(date.weekOfYear, 1);
}

}  // namespace
