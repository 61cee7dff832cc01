// Proleptic Gregorian dates and day counts from 1970-01-01, both ways, in
// 32-bit unsigned arithmetic without a loop or a true division: the year is
// counted from 1 March (so the leap day ends it) and every step is a
// multiplication and shift. Valid for years -38000 to 38000, which covers every
// 16-bit year field with a month carried into it.
#pragma once

#include <cstdint>

namespace vigil::civil {

// Shifting the day count by 100 cycles of 400 years keeps every value positive.
inline constexpr std::uint32_t kShiftCycles = 100;
inline constexpr std::uint32_t kShiftYears = 400 * kShiftCycles;
inline constexpr std::uint32_t kDaysPerCycle = 146097;
// Days from 0000-03-01 to 1970-01-01, plus the shift.
inline constexpr std::int64_t kEpochShift = 719468 + std::int64_t{kDaysPerCycle} * kShiftCycles;

// Days from the clock count's epoch, 1904-01-01, to 1970-01-01.
inline constexpr std::int64_t kDaysFrom1904To1970 = 24107;

struct Date {
  std::int32_t year;
  std::int32_t month;  // 1 to 12
  std::int32_t day;    // 1 to 31
};

// Days from 1970-01-01 to the date; month must be 1 to 12, day may be any
// offset (day 0 is the last day of the month before).
constexpr std::int64_t DaysFromCivil(std::int32_t year, std::int32_t month, std::int32_t day) {
  const bool janOrFeb = month <= 2;
  const std::uint32_t y = static_cast<std::uint32_t>(year + static_cast<std::int32_t>(kShiftYears) - janOrFeb);
  const std::uint32_t m = static_cast<std::uint32_t>(janOrFeb ? month + 12 : month);
  const std::uint32_t century = y / 100;
  const std::uint32_t daysBeforeYear = 1461 * y / 4 - century + century / 4;
  const std::uint32_t daysBeforeMonth = (979 * m - 2919) / 32;
  return static_cast<std::int64_t>(daysBeforeYear + daysBeforeMonth) + day - 1 - kEpochShift;
}

// The date of a day counted from 1970-01-01.
constexpr Date CivilFromDays(std::int64_t days) {
  const std::uint32_t n = static_cast<std::uint32_t>(days + kEpochShift);
  const std::uint32_t n1 = 4 * n + 3;
  const std::uint32_t century = n1 / kDaysPerCycle;
  const std::uint32_t n2 = n1 % kDaysPerCycle | 3;
  // 2939745 / 2^32 is 4/1461 to enough digits: the high word is the year of
  // the century, the low word the day within it.
  const std::uint64_t p2 = std::uint64_t{2939745} * n2;
  const std::uint32_t yearOfCentury = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t dayOfYear = static_cast<std::uint32_t>(p2) / 2939745 / 4;
  const std::uint32_t n3 = 2141 * dayOfYear + 197913;
  const std::uint32_t month = n3 >> 16;
  const std::uint32_t day = (n3 & 0xFFFF) / 2141;
  const bool janOrFeb = dayOfYear >= 306;
  return Date{static_cast<std::int32_t>(100 * century + yearOfCentury) - static_cast<std::int32_t>(kShiftYears) + janOrFeb,
              static_cast<std::int32_t>(janOrFeb ? month - 12 : month), static_cast<std::int32_t>(day + 1)};
}

// 1 = Sunday to 7 = Saturday; 1970-01-01 was a Thursday.
constexpr int DayOfWeek(std::int64_t days) {
  const std::int64_t r = (days + 4) % 7;
  return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

// Year to second of a record with those six 16-bit fields (the platform's
// date-time and long date records), from a date and a second of its day.
template <typename Record>
void FillDateAndTime(const Date &date, std::uint32_t secondOfDay, Record *record) {
  record->year = static_cast<std::int16_t>(date.year);
  record->month = static_cast<std::int16_t>(date.month);
  record->day = static_cast<std::int16_t>(date.day);
  record->hour = static_cast<std::int16_t>(secondOfDay / 3600);
  record->minute = static_cast<std::int16_t>(secondOfDay / 60 % 60);
  record->second = static_cast<std::int16_t>(secondOfDay % 60);
}

}  // namespace vigil::civil
