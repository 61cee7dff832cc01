/*
 * Turns clock counts into other second counts by adding or subtracting fixed epoch offsets and a
 * zone shift. GetGMTDelta is the only source of the shift. For null it reads the platform's
 * location record, for an all-zero caller record it uses a fixed value, and otherwise it takes the
 * sign-extended low 24 bits of the delta word. The 32-bit converters work in unsigned arithmetic,
 * so their results wrap modulo 2^32. AppleSingleToUTCDateTime alone works in 64 bits so that it
 * can fill the wide date's high seconds.
 */
#include "lib/datetime/epoch_conversions.h"

#include "platform/core/clock.h"

namespace {

// 66 years with 17 leap days is 24107 days; 24107 × 86400 = 2082844800.
constexpr UInt32 kUnixEpoch = 2082844800u;         // 1970-01-01 in clock-count seconds
// 1460 × 86400. NTP counts from the earlier epoch, so this is added when going to NTP and
// subtracted when coming back.
constexpr UInt32 kNTPEpochBefore = 126144000u;     // 1900-01-01 is 1460 days before 1904-01-01
// The value exceeds the SInt32 maximum but fits in 32 bits, so the UInt32 casts where it is used
// keep it exact.
constexpr int64_t kAppleSingleEpoch = 3029529600;  // 2000-01-01, beyond 31 bits
// -8 × 3600 seconds, the shift given to a record whose three words are all 0.
constexpr SInt32 kUnsetLocationDelta = -28800;

// The low 24 bits of the word, sign-extended.
SInt32 DeltaOfWord(SInt32 word) { return static_cast<SInt32>(static_cast<UInt32>(word) << 8) >> 8; }

// A negative delta becomes 2^32 plus the delta, for example -3600 becomes 4294963696. Under
// wrapping arithmetic, adding or subtracting it matches the signed shift.
UInt32 Delta(const MachineLocation *location) { return static_cast<UInt32>(GetGMTDelta(location)); }

}  // namespace

extern "C" SInt32 GetGMTDelta(const MachineLocation *location) {
  if (location == nullptr) {
    // The platform's own record always holds the zone in effect, even when that
    // is universal time and its words are all 0, so no fallback applies to it.
    MachineLocation current;
    ReadLocation(&current);
    return DeltaOfWord(current.gmtDelta);
  }
  // Only a record with all three words 0 counts as unset. A record with a nonzero latitude or
  // longitude and delta 0 stays at 0.
  if (location->latitude == 0 && location->longitude == 0 && location->gmtDelta == 0) return kUnsetLocationDelta;
  return DeltaOfWord(location->gmtDelta);
}

extern "C" UInt32 GetUTCSeconds(const MachineLocation *location) {
  UInt32 now = 0;
  GetDateTime(&now);
  return MacToUTCSeconds(now, location);
}

extern "C" UInt32 MacToUTCSeconds(UInt32 clockCount, const MachineLocation *location) {
  // Local count equals universal count plus delta, so removing the delta and then the 1970 offset
  // gives seconds since 1970.
  return clockCount - Delta(location) - kUnixEpoch;
}

extern "C" UInt32 UTCToMacSeconds(UInt32 utcSeconds, const MachineLocation *location) {
  return utcSeconds + Delta(location) + kUnixEpoch;
}

extern "C" UInt32 MacToUnixSeconds(UInt32 clockCount) { return clockCount - kUnixEpoch; }

extern "C" UInt32 UnixToMacSeconds(UInt32 unixSeconds) { return unixSeconds + kUnixEpoch; }

extern "C" UInt32 MacToNTPSeconds(UInt32 clockCount, const MachineLocation *location) {
  // Count 0 with delta 0 gives 126144000, which is 1904-01-01 on the NTP scale.
  return clockCount - Delta(location) + kNTPEpochBefore;
}

extern "C" UInt32 NTPToMacSeconds(UInt32 ntpSeconds, const MachineLocation *location) {
  return ntpSeconds + Delta(location) - kNTPEpochBefore;
}

extern "C" SInt32 MacToAppleSingleSeconds(UInt32 clockCount, const MachineLocation *location) {
  // The unsigned difference is reinterpreted as signed, so counts before 2000 come out negative.
  return static_cast<SInt32>(clockCount - Delta(location) - static_cast<UInt32>(kAppleSingleEpoch));
}

extern "C" UInt32 AppleSingleToMacSeconds(SInt32 appleSingleSeconds, const MachineLocation *location) {
  return static_cast<UInt32>(appleSingleSeconds) + Delta(location) + static_cast<UInt32>(kAppleSingleEpoch);
}

extern "C" SInt32 UTCDateTimeToAppleSingleSeconds(const UTCDateTime *wide, const MachineLocation *location) {
  // A null wide date gives 0, the same result as 2000-01-01 itself.
  if (wide == nullptr) return 0;
  return MacToAppleSingleSeconds(wide->lowSeconds, location);
}

extern "C" void AppleSingleToUTCDateTime(SInt32 appleSingleSeconds, const MachineLocation *location,
                                         UTCDateTime *wideOut) {
  if (wideOut == nullptr) return;
  // The sum is 64-bit so a result past 2^32 keeps its high part. For example 2147483647 + 3600 +
  // 3029529600 = 5177016847 puts 1 in highSeconds. The low 48 bits of the two's-complement sum are
  // split into highSeconds and lowSeconds.
  const int64_t seconds = int64_t{appleSingleSeconds} + GetGMTDelta(location) + kAppleSingleEpoch;
  wideOut->highSeconds = static_cast<UInt16>(static_cast<uint64_t>(seconds) >> 32);
  wideOut->lowSeconds = static_cast<UInt32>(seconds);
  wideOut->fraction = 0;
}

extern "C" void DateTimeToLongDateTime(const DateTimeRecord *record, LongDateRec *longOut) {
  // A null record returns at once and leaves longOut unchanged.
  if (record == nullptr) return;
  UInt32 clockCount = 0;
  DateToSeconds(record, &clockCount);
  SecondsToLongDateTime(clockCount, longOut);
}

extern "C" void SecondsToLongDateTime(UInt32 clockCount, LongDateRec *longOut) {
  // The count is widened into a long date value so its address can be passed to LongSecondsToDate.
  const LongDateTime seconds = clockCount;
  LongSecondsToDate(&seconds, longOut);
}
