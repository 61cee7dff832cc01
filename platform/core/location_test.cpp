/*
 * Sets TZ to fixed zones and checks the packed offset, the daylight-time bit and the zeroed
 * coordinates.
 */
#include "platform/core/location.h"

#include <ctime>

#include <gtest/gtest.h>

#include "tests/support/scoped_environment.hpp"

namespace {

TEST(Location, DeltaWordFollowsTheTimeZoneNow) {
  struct Case {
    const char *zone;
    UInt32 word;
  } const cases[] = {
      {"UTC0", 0},
      {"JST-9", 32400},
      {"<-03>3", static_cast<UInt32>(-10800) & 0xFFFFFFu},
      {"XST5XDT,J1/0,J365/25", (static_cast<UInt32>(-14400) & 0xFFFFFFu) | 0x80000000u},  // daylight time all year
  };
  for (const Case &c : cases) {
    vigil::testing::ScopedEnvironment environment;
    environment.set("TZ", c.zone);
    // Starting at 7 shows that every field is overwritten.
    MachineLocation location{7, 7, 7};
    ReadLocation(&location);
    EXPECT_EQ(static_cast<UInt32>(location.gmtDelta), c.word) << c.zone;
    EXPECT_EQ(location.latitude, 0);
    EXPECT_EQ(location.longitude, 0);
  }
  // Rereads TZ after the last case so the zone state follows the environment as it now stands.
  tzset();
}

}  // namespace
