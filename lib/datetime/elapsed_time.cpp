#include "lib/datetime/elapsed_time.h"

#include <ctime>

namespace {

Float32 TicksSince(UInt32 start) { return static_cast<Float32>(static_cast<UInt32>(std::clock()) - start); }

}  // namespace

// The C library's clock() runs at CLOCKS_PER_SEC ticks a second (a million on
// POSIX systems), not the hundred that older platforms used.
extern "C" Float32 ElapsedSeconds(UInt32 start) { return TicksSince(start) / static_cast<Float32>(CLOCKS_PER_SEC); }

extern "C" Float32 ElapsedMilliseconds(UInt32 start) {
  return TicksSince(start) * 1000.0f / static_cast<Float32>(CLOCKS_PER_SEC);
}
