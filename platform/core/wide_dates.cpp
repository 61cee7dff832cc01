/*
 * Breaks a 64-bit count of seconds since 1904 into a dated record. The count is clamped to the
 * span whose year fits 16 bits and split into days and second of day. Days are then shifted to
 * count from 1970 for the civil helpers.
 */
#include "platform/core/wide_dates.h"

#include <algorithm>

#include "platform/core/civil_days.hpp"

namespace {

using vigil::civil::kDaysFrom1904To1970;

constexpr int64_t kFirstSecond = (vigil::civil::DaysFromCivil(-32768, 1, 1) + kDaysFrom1904To1970) * 86400;
constexpr int64_t kLastSecond = (vigil::civil::DaysFromCivil(32767, 12, 31) + kDaysFrom1904To1970) * 86400 + 86399;

// Floor division, so that times before 1904 fall on the day before.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0); }

}  // namespace

extern "C" void LongSecondsToDate(const LongDateTime *seconds, LongDateRec *date) {
  if (seconds == nullptr || date == nullptr) return;
  const int64_t secs = std::clamp<int64_t>(*seconds, kFirstSecond, kLastSecond);
  // Floor division maps -1 second to day -1 and second 86399: 23:59:59 on 31 December 1903.
  const int64_t daysFrom1904 = FloorDiv(secs, 86400);
  const int64_t secondOfDay = secs - daysFrom1904 * 86400;
  const int64_t days = daysFrom1904 - kDaysFrom1904To1970;
  const vigil::civil::Date civil = vigil::civil::CivilFromDays(days);
  const int64_t dayOfYear = days - vigil::civil::DaysFromCivil(civil.year, 1, 1) + 1;
  const int firstWeekday = vigil::civil::DayOfWeek(days - dayOfYear + 1);
  date->era = civil.year >= 1 ? 1 : 0;
  vigil::civil::FillDateAndTime(civil, static_cast<uint32_t>(secondOfDay), date);
  date->dayOfWeek = static_cast<SInt16>(vigil::civil::DayOfWeek(days));
  date->dayOfYear = static_cast<SInt16>(dayOfYear);
  // Week 1 holds 1 January; with firstWeekday 7 (Saturday), day 2 gives (1+6)/7+1 = 2.
  date->weekOfYear = static_cast<SInt16>((dayOfYear - 1 + firstWeekday - 1) / 7 + 1);
  date->pm = secondOfDay >= 12 * 3600 ? 1 : 0;
}
