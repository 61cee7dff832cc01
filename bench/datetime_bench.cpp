// Dates against the C library and the C++ standard library: clock counts to
// broken-down records and back (SecondsToDate and DateToSeconds against
// gmtime_r and timegm, and against std::chrono's civil-date conversions), and
// RFC822TextToDateTime against strptime with the same form on 10,000 dates.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratios.hpp"
#include "bench/contenders.hpp"
#include "lib/datetime/rfc822_date.h"
#include "platform/core/clock.h"

namespace {

namespace chrono = std::chrono;
using vigil::bench::Contenders;
// Cases added under this contender name are the ones Add pairs every other contender against.
constexpr const char *kOurs = Contenders::kOurs;
// Subtracting this from a clock count gives the seconds since the Unix epoch that gmtime_r and
// sys_seconds take; the RFC 822 check adds it back.
constexpr std::int64_t kUnixEpochCount = 2082844800;

// Shared by every Add call below and handed to RunWithRatios, which prints each peer's ratio
// against the vigil case of the same name.
Contenders contenders;

// Counts spread over the whole range, and the same instants as records.
std::vector<UInt32> counts;
// main fills records and tms from counts index by index, so every contender converts the same
// instants.
std::vector<DateTimeRec> records;
std::vector<std::tm> tms;

// Each case folds fields of every result into a sum passed to DoNotOptimize, so the conversion
// cannot be dropped as unused.
void AddClockCases() {
  contenders.Add("clock count to record, 4096 counts", kOurs, [] {
    DateTimeRec date;
    int sum = 0;
    for (UInt32 count : counts) {
      SecondsToDate(count, &date);
      sum += date.day + date.second + date.dayOfWeek;
    }
    benchmark::DoNotOptimize(sum);
  });
  contenders.Add("clock count to record, 4096 counts", "glibc gmtime_r", [] {
    std::tm date;
    int sum = 0;
    for (UInt32 count : counts) {
      // The count is widened to 64 bits before the subtraction, so counts below the offset become
      // negative seconds instead of wrapping.
      const std::time_t when = static_cast<std::time_t>(count) - kUnixEpochCount;
      gmtime_r(&when, &date);
      sum += date.tm_mday + date.tm_sec + date.tm_wday;
    }
    benchmark::DoNotOptimize(sum);
  });
  contenders.Add("clock count to record, 4096 counts", "std::chrono", [] {
    int sum = 0;
    for (UInt32 count : counts) {
      const chrono::sys_seconds when{chrono::seconds{static_cast<std::int64_t>(count) - kUnixEpochCount}};
      const chrono::sys_days day = chrono::floor<chrono::days>(when);
      const chrono::year_month_day ymd{day};
      const chrono::hh_mm_ss time{when - day};
      sum += static_cast<int>(static_cast<unsigned>(ymd.day())) + static_cast<int>(time.seconds().count()) +
             static_cast<int>(chrono::weekday{day}.c_encoding()) + static_cast<int>(ymd.year()) +
             static_cast<int>(static_cast<unsigned>(ymd.month())) + static_cast<int>(time.hours().count()) +
             static_cast<int>(time.minutes().count());
    }
    benchmark::DoNotOptimize(sum);
  });

  contenders.Add("record to clock count, 4096 records", kOurs, [] {
    // The unsigned 32-bit sum may wrap, which is harmless because only DoNotOptimize reads it.
    UInt32 sum = 0, count = 0;
    for (const DateTimeRec &date : records) {
      DateToSeconds(&date, &count);
      sum += count;
    }
    benchmark::DoNotOptimize(sum);
  });
  contenders.Add("record to clock count, 4096 records", "glibc timegm", [] {
    std::int64_t sum = 0;
    // Each tm is taken by value because timegm normalizes and writes back its argument; the copies
    // keep tms the same for every iteration.
    for (std::tm date : tms) sum += timegm(&date);
    benchmark::DoNotOptimize(sum);
  });
  contenders.Add("record to clock count, 4096 records", "std::chrono", [] {
    std::int64_t sum = 0;
    for (const DateTimeRec &date : records) {
      const chrono::sys_days day{chrono::year{date.year} / date.month / date.day};
      const chrono::sys_seconds when =
          day + chrono::hours{date.hour} + chrono::minutes{date.minute} + chrono::seconds{date.second};
      // These are seconds since the Unix epoch rather than clock counts, so this sum differs from
      // ours; only the time is compared.
      sum += when.time_since_epoch().count();
    }
    benchmark::DoNotOptimize(sum);
  });
}

std::vector<std::string> dates;

// One form both readers take: 'Mon, 05 Jan 2004 10:20:30 +0100'.
void AddRFC822Cases(std::mt19937 &rng) {
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 10000; ++i) {
    DateTimeRec date;
    // The draws run from 0x08000000 to 0xF7FFFFFF (0xEFFFFFFF + 0x08000000), keeping clear of both
    // ends of the 32-bit range.
    SecondsToDate(static_cast<UInt32>(rng() % 0xF0000000u + 0x08000000u), &date);
    // Whole-hour offsets from -12 to +12; a draw with rng() % 25 == 3 gives -9, printed as -0900.
    const int offset = static_cast<int>(rng() % 25) - 12;
    char text[64];
    // dayOfWeek and month are 1-based in the record, hence the subtraction of 1 before indexing
    // kDays and kMonths.
    std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:%02d %c%02d00", kDays[date.dayOfWeek - 1], date.day,
                  kMonths[date.month - 1], date.year, date.hour, date.minute, date.second, offset < 0 ? '-' : '+',
                  offset < 0 ? -offset : offset);
    dates.emplace_back(text);
  }
  // Both readers must agree before their speeds mean anything.
  for (const std::string &text : dates) {
    std::tm date{};
    strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S %z", &date);
    const long offset = date.tm_gmtoff;  // timegm clears it
    // Subtracting the parsed offset turns the wall time into UTC; 10:20:30 +0100 becomes 09:20:30
    // UTC.
    const std::int64_t unix = timegm(&date) - offset;
    // Ours must return exactly the Unix time plus kUnixEpochCount; a single mismatch ends the
    // program before any benchmark runs.
    if (RFC822TextToDateTime(text.data(), static_cast<UInt32>(text.size()), nullptr) != unix + kUnixEpochCount) {
      std::fprintf(stderr, "readers disagree on %s\n", text.c_str());
      std::exit(1);
    }
  }
  contenders.Add("RFC 822 dates, 10000", kOurs, [] {
    UInt32 sum = 0;
    for (const std::string &text : dates) sum += RFC822TextToDateTime(text.data(), static_cast<UInt32>(text.size()), nullptr);
    benchmark::DoNotOptimize(sum);
  });
  contenders.Add("RFC 822 dates, 10000", "glibc strptime+timegm", [] {
    std::int64_t sum = 0;
    for (const std::string &text : dates) {
      std::tm date{};
      strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S %z", &date);
      const long offset = date.tm_gmtoff;
      sum += timegm(&date) - offset;
    }
    benchmark::DoNotOptimize(sum);
  });
}

}  // namespace

int main(int argc, char **argv) {
  // A fixed seed makes counts and dates the same in every run; AddRFC822Cases draws from the same
  // generator after these 4096 values.
  std::mt19937 rng(2024);
  for (int i = 0; i < 4096; ++i) {
    const UInt32 count = static_cast<UInt32>(rng());
    DateTimeRec date;
    SecondsToDate(count, &date);
    counts.push_back(count);
    records.push_back(date);
    std::tm tm{};
    // tm counts years from 1900 and months from 0, unlike the record.
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = date.hour;
    tm.tm_min = date.minute;
    tm.tm_sec = date.second;
    tms.push_back(tm);
  }
  AddClockCases();
  AddRFC822Cases(rng);
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
