#include "platform/core/location.h"

#include <ctime>

extern "C" void ReadLocation(MachineLocation *location) {
  if (location == nullptr) return;
  // Read TZ again, so that a zone set while the program runs is the one used.
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const UInt32 delta = static_cast<UInt32>(local.tm_gmtoff) & 0x00FFFFFFu;
  const UInt32 daylightSaving = local.tm_isdst > 0 ? 0x80000000u : 0u;
  location->latitude = 0;
  location->longitude = 0;
  location->gmtDelta = static_cast<SInt32>(delta | daylightSaving);
}
