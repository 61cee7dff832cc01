/*
 * Each GetCurrent function reads the clock count once, turns it into a record and returns one
 * field. Fields taken in separate calls come from separate readings, so they can fall on either
 * side of a change of second or day.
 */
#include "lib/datetime/current_date.h"

#include "platform/core/clock.h"

namespace {

DateTimeRec Now() {
  UInt32 count = 0;
  GetDateTime(&count);
  DateTimeRec now;
  SecondsToDate(count, &now);
  return now;
}

}  // namespace

extern "C" SInt16 GetCurrentYear(void) { return Now().year; }
extern "C" SInt16 GetCurrentMonth(void) { return Now().month; }
extern "C" SInt16 GetCurrentDay(void) { return Now().day; }
extern "C" SInt16 GetCurrentHour(void) { return Now().hour; }
extern "C" SInt16 GetCurrentMinute(void) { return Now().minute; }
extern "C" SInt16 GetCurrentSecond(void) { return Now().second; }
extern "C" SInt16 GetCurrentDayOfWeek(void) { return Now().dayOfWeek; }
