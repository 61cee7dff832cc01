/*
 * Splits a count of seconds into days, hours, minutes and seconds by division and remainder, and
 * writes either that split or the calendar date of a clock count into a Pascal string. The
 * elapsed-time text is built on SecondsToTimeComponents, the date text on SecondsToDate; in both,
 * the first number is converted into dst and every later piece is appended to it.
 */
#include "lib/datetime/time_text.h"

#include "lib/datetime/calendar.h"
#include "lib/format/number_strings.h"
#include "lib/strings/string_insert.h"
#include "platform/core/clock.h"

namespace {

// Always two characters: the tens digit is reduced modulo 10, so a value of 123 would give '23'.
void AppendTwoDigits(UInt32 value, StringPtr dst) {
  AppendCharToPascalString(static_cast<unsigned char>('0' + value / 10 % 10), dst);
  AppendCharToPascalString(static_cast<unsigned char>('0' + value % 10), dst);
}

}  // namespace

extern "C" UInt32 SecondsToTimeComponents(UInt32 seconds, UInt32 *days, UInt32 *hours, UInt32 *minutes,
                                          UInt32 *secs) {
  if (days != nullptr) *days = seconds / 86400;
  // Hours within the day and minutes within the hour: 90061 leaves 3661 after the days, giving 1
  // hour, and 61 within the hour, giving 1 minute.
  if (hours != nullptr) *hours = seconds % 86400 / 3600;
  if (minutes != nullptr) *minutes = seconds % 3600 / 60;
  if (secs != nullptr) *secs = seconds % 60;
  return seconds % 60;
}

extern "C" void SecondsToTimeComponentsString(UInt32 seconds, StringPtr dst, Boolean withUnits) {
  if (dst == nullptr) return;
  UInt32 days, hours, minutes, secs;
  SecondsToTimeComponents(seconds, &days, &hours, &minutes, &secs);
  ConvertNumberToString(static_cast<SInt32>(days), dst);
  AppendCStringToPascalString(withUnits ? "d " : ":", dst);
  AppendTwoDigits(hours, dst);
  AppendCStringToPascalString(withUnits ? "h " : ":", dst);
  AppendTwoDigits(minutes, dst);
  AppendCStringToPascalString(withUnits ? "m " : ":", dst);
  AppendTwoDigits(secs, dst);
  if (withUnits) AppendCharToPascalString('s', dst);
}

extern "C" void DateTimeSecondsToString(UInt32 clockCount, Boolean withTime, StringPtr dst) {
  if (dst == nullptr) return;
  DateTimeRec date;
  SecondsToDate(clockCount, &date);
  ConvertNumberToString(date.year, dst);
  AppendCharToPascalString('-', dst);
  AppendNumberToString(date.month, dst);
  AppendCharToPascalString('-', dst);
  AppendNumberToString(date.day, dst);
  if (!withTime) return;
  Boolean isPM = 0;
  // Rewrites the hour in place for a 12-hour clock and sets isPM.
  Convert24HourTimeTo12Hour(&date.hour, &isPM);
  AppendCharToPascalString(' ', dst);
  AppendNumberToString(date.hour, dst);
  AppendCharToPascalString(':', dst);
  AppendNumberToString(date.minute, dst);
  AppendCharToPascalString(':', dst);
  AppendNumberToString(date.second, dst);
  AppendCStringToPascalString(isPM ? " PM" : " AM", dst);
}
