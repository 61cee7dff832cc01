// Runs an operation with the application heap and temporary memory limited to
// each size from nothing more up to enough, checking that every run answers "no
// memory" or succeeds and leaves no block behind either way.
#pragma once

#include "platform/core/result_codes.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/memory/zones.h"

#include <functional>

#include <gtest/gtest.h>

namespace vigil::testing {

// Runs the operation (which disposes of what it made on success) under each
// limit, `step` bytes apart, until it answers success; answers the number of
// limits that ran out.
inline int RunUnderLimits(const std::function<OSErr()> &operation, OSErr success = noErr,
                          Size step = 16) {
  const THz zones[] = {ApplicationZone(), TempZone()};
  int shortfalls = 0;
  for (Size extra = 0; extra < 64 * 1024; extra += step) {
    const Size inUse[2] = {ZoneBytesInUse(zones[0]), ZoneBytesInUse(zones[1])};
    const OSErr error = [&] {
      const platform::ScopedZoneLimit application(zones[0], extra);
      const platform::ScopedZoneLimit temporary(zones[1], extra);
      return operation();
    }();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(ZoneBytesInUse(zones[i]), inUse[i]) << "left behind with " << extra << " bytes";
    }
    if (error == success) return shortfalls;
    EXPECT_EQ(error, memFullErr) << "with " << extra << " bytes";
    if (error != memFullErr) return shortfalls;
    ++shortfalls;
  }
  ADD_FAILURE() << "never succeeded";
  return shortfalls;
}

}  // namespace vigil::testing
