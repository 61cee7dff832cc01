/*
 * Spins until a twentieth of a second of processor time has passed, then checks both converters
 * against that time. A second test shows that a start reading ahead of now is taken as one wrap of
 * the 32-bit tick counter.
 */
#include "lib/datetime/elapsed_time.h"

#include <ctime>

#include <gtest/gtest.h>

namespace {

TEST(ElapsedTime, MeasuresProcessorTimeInSeconds) {
  const UInt32 start = static_cast<UInt32>(std::clock());
  volatile UInt32 sink = 0;
  while (static_cast<UInt32>(std::clock()) - start < CLOCKS_PER_SEC / 20) sink = sink + 1;
  const Float32 seconds = ElapsedSeconds(start);
  const Float32 milliseconds = ElapsedMilliseconds(start);
  EXPECT_GE(seconds, 0.05f);
  EXPECT_LT(seconds, 5.0f);
  EXPECT_GE(milliseconds, seconds * 1000.0f);  // read later
  EXPECT_LT(milliseconds, seconds * 1000.0f + 500.0f);
}

TEST(ElapsedTime, OneWrapOfTheTickCounterIsAbsorbed) {
  // A start just "after" now is a reading from before the counter wrapped.
  const UInt32 start = static_cast<UInt32>(std::clock()) + CLOCKS_PER_SEC;
  // Now minus that start wraps, as unsigned 32 bits, to 2^32 minus one second of ticks.
  const Float32 expected = (4294967296.0f - CLOCKS_PER_SEC) / CLOCKS_PER_SEC;
  EXPECT_NEAR(ElapsedSeconds(start), expected, 1.0f);
}

}  // namespace
