#include "lib/datetime/current_date.h"

#include <ctime>

#include <gtest/gtest.h>

namespace {

// Each field against the C library's local time, read again when a second (or
// a day) turned over between the two readings.
TEST(CurrentDate, FieldsAreTheLocalTimeNow) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const int fields[] = {GetCurrentYear(),   GetCurrentMonth(),  GetCurrentDay(),      GetCurrentHour(),
                          GetCurrentMinute(), GetCurrentSecond(), GetCurrentDayOfWeek()};
    if (std::time(nullptr) != before) continue;
    std::tm local{};
    localtime_r(&before, &local);
    const int expected[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min,         local.tm_sec,     local.tm_wday + 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[i], expected[i]) << "field " << i;
    return;
  }
  FAIL() << "the clock never held still for one second";
}

}  // namespace
