/*
 * Keeps file references in plain C heap blocks: a growable FSRef array enlarged with realloc in
 * coarse steps, and an alias array holding one alias record per reference. An FSRefArray starts
 * with FSRefArrayInit and is later emptied with FSRefArrayClear. An AliasArray is built once by
 * AliasArrayInit and ends with AliasArrayRelease, which disposes each handle.
 */
#include "lib/files/reference_containers.h"

#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kSmallCapacity = 32;
constexpr int64_t kMediumCapacity = 256;
constexpr int64_t kLargeStep = 4096;

// Rounds a wanted size up to a step so appends rarely reallocate: 33 gives 256, 257 gives 4096,
// and 5000 gives (5000 + 4095) / 4096 * 4096 = 8192.
int64_t GrownCapacity(int64_t wanted) {
  if (wanted < kSmallCapacity) return kSmallCapacity;
  if (wanted < kMediumCapacity) return kMediumCapacity;
  // Done in 64 bits so INT32_MAX plus the step cannot overflow. That value rounds to 2147483648,
  // which the caller rejects.
  return (wanted + kLargeStep - 1) / kLargeStep * kLargeStep;
}

}  // namespace

extern "C" void FSRefArrayInit(FSRefArray *array) {
  array->storage = nullptr;
  array->count = 0;
  array->capacity = 0;
}

extern "C" void FSRefArrayRelease(FSRefArray *array) {
  std::free(array->storage);
  array->storage = nullptr;
}

extern "C" void FSRefArrayClear(FSRefArray *array) {
  FSRefArrayRelease(array);
  array->count = 0;
  array->capacity = 0;
}

extern "C" SInt32 FSRefArrayGetCount(const FSRefArray *array) { return array->count; }

extern "C" FSRef *FSRefArrayGetPtr(const FSRefArray *array) { return array->storage; }

extern "C" OSStatus FSRefArrayGetIndexedPtr(const FSRefArray *array, SInt32 index,
                                            FSRef **outRef) {
  if (array == nullptr || outRef == nullptr) return kLibMissingArgErr;
  if (index < 0 || index >= array->count) return kLibRangeErr;
  *outRef = array->storage + index;
  return noErr;
}

extern "C" OSStatus FSRefArrayReserve(FSRefArray *array, SInt32 capacity) {
  if (array == nullptr) return kLibMissingArgErr;
  // A request not above the current capacity, including a negative one, leaves the array alone.
  if (capacity <= array->capacity) return noErr;
  const int64_t grown = GrownCapacity(capacity);
  // Capacity is held in an SInt32, so a rounded size past its range is refused.
  if (grown > INT32_MAX) return kLibNoMemoryErr;
  // With null storage this acts as a first allocation. If it fails, the old block stays, so the
  // array is left as it was.
  void *storage = std::realloc(array->storage, static_cast<size_t>(grown) * sizeof(FSRef));
  if (storage == nullptr) return kLibNoMemoryErr;
  array->storage = static_cast<FSRef *>(storage);
  array->capacity = static_cast<SInt32>(grown);
  return noErr;
}

extern "C" OSStatus FSRefArrayAppend(FSRefArray *array, const FSRef *ref) {
  if (array == nullptr || ref == nullptr) return kLibMissingArgErr;
  if (array->count >= array->capacity) {
    // A count of INT32_MAX cannot take count + 1 without overflow.
    if (array->count == INT32_MAX) return kLibNoMemoryErr;
    // Growth asks for one more slot, and GrownCapacity turns that into a step: from a full 32 this
    // reserves 256.
    if (const OSStatus error = FSRefArrayReserve(array, array->count + 1); error != noErr) {
      return error;
    }
  }
  std::memcpy(array->storage + array->count, ref, sizeof *ref);
  ++array->count;
  return noErr;
}

extern "C" OSStatus AliasArrayInit(AliasArray *array, const FSRef *refs, UInt32 count) {
  if (array == nullptr) return kLibMissingArgErr;
  array->count = 0;
  array->aliases = nullptr;
  if (count == 0) return noErr;
  if (refs == nullptr) return kLibMissingArgErr;
  // The handles start zeroed, and count tracks only those actually made.
  array->aliases = static_cast<AliasHandle *>(std::calloc(count, sizeof(AliasHandle)));
  if (array->aliases == nullptr) return kLibNoMemoryErr;
  for (UInt32 i = 0; i < count; ++i) {
    if (const OSErr error = FSNewAlias(nullptr, &refs[i], &array->aliases[i]); error != noErr) {
      AliasArrayRelease(array);
      return error;
    }
    // Counted after success, so a failure part way disposes only the records already made.
    ++array->count;
  }
  return noErr;
}

extern "C" void AliasArrayRelease(AliasArray *array) {
  if (array == nullptr) return;
  for (UInt32 i = 0; i < array->count; ++i) {
    DisposeHandle(reinterpret_cast<Handle>(array->aliases[i]));
  }
  std::free(array->aliases);
  array->aliases = nullptr;
  array->count = 0;
}

extern "C" OSStatus AliasArrayUpdateFSRefs(AliasArray *array, FSRef *refs, UInt32 count) {
  if (array == nullptr || (refs == nullptr && count != 0)) return kLibMissingArgErr;
  if (count != array->count) return kLibRangeErr;
  for (UInt32 i = 0; i < count; ++i) {
    // A record that cannot be resolved is zeroed, so the caller can tell lost items from found
    // ones.
    if (FSResolveAlias(nullptr, array->aliases[i], &refs[i], nullptr) != noErr) {
      std::memset(&refs[i], 0, sizeof refs[i]);
    }
  }
  return noErr;
}
