/*
 * Answers the platform's clock calls from the host clocks: ticks at 60 per second from a monotonic
 * clock, the current local clock count, and conversions between clock counts and date records
 * through the civil day routines, offset so that 1904-01-01 is day 0.
 */
#include "platform/core/clock.h"

#include "platform/core/civil_days.hpp"
#include "platform/core/clock_count.hpp"

#include <ctime>

extern "C" UInt32 TickCount(void) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Ticks are whole sixtieths, so 1.5 s gives 60 + 30 = 90; the 64-bit count is then cut to 32
  // bits and wraps.
  const uint64_t ticks = static_cast<uint64_t>(now.tv_sec) * 60u +
                         static_cast<uint64_t>(now.tv_nsec) / (1'000'000'000u / 60u);
  return static_cast<UInt32>(ticks);
}

extern "C" void GetDateTime(UInt32 *secs) {
  if (secs != nullptr) *secs = vigil::ClockCountFromUnix(std::time(nullptr));
}

namespace vigil {

int64_t WideSecondsFromDate(const DateTimeRec &d) {
  // Months outside 1-12 carry into the year; other fields add as offsets.
  int32_t year = d.year, month = d.month;
  if (month < 1 || month > 12) {
    const int32_t monthIndex = month - 1;
    // Floors for negative indices: month 0 gives index -1 and carry -1, so it becomes month 12 of
    // the year before; month 14 gives carry 1 and month 2.
    const int32_t carry = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    year += carry;
    month = monthIndex - carry * 12 + 1;
  }
  const int64_t days = civil::DaysFromCivil(year, month, d.day) + civil::kDaysFrom1904To1970;
  return days * 86400 + int64_t{d.hour} * 3600 + int64_t{d.minute} * 60 + d.second;
}

}  // namespace vigil

extern "C" void SecondsToDate(UInt32 secs, DateTimeRec *d) {
  if (d == nullptr) return;
  const UInt32 days = secs / 86400;
  const UInt32 seconds = secs % 86400;
  const vigil::civil::Date date = vigil::civil::CivilFromDays(int64_t{days} - vigil::civil::kDaysFrom1904To1970);
  vigil::civil::FillDateAndTime(date, seconds, d);
  // 1904-01-01 was a Friday (6 with Sunday as 1).
  d->dayOfWeek = static_cast<SInt16>((days + 5) % 7 + 1);
}

extern "C" void DateToSeconds(const DateTimeRec *d, UInt32 *secs) {
  if (d == nullptr || secs == nullptr) return;
  *secs = static_cast<UInt32>(vigil::WideSecondsFromDate(*d));
}
