/*
 * Reads and writes 'vers' resources laid out as four big-endian version bytes, two region bytes,
 * then a short and a long Pascal string back to back. FSpGetVersion optionally opens the file's
 * resource fork, decodes one resource from the current resource file and closes the fork again.
 * FSpSetVersion fills a zeroed, fixed-size temporary block and passes it to FSpWriteResourceData.
 */
#include "lib/files/version_resources.h"

#include "lib/resources/resource_data.h"
#include "platform/core/big_endian.hpp"
#include "platform/core/four_char_code.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr ResType kVersionType = VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's');
constexpr Size kFixedFields = 6;  // version and region

// Copies the Pascal string at `at` of a resource's data into out (when given),
// clipped to the data; answers where the next field starts.
Size ReadString(const UInt8 *data, Size size, Size at, Str255 out) {
  // The length is the string's own length byte, capped at the bytes left after it, or 0 at or past
  // the end. For example, size 10, at 6 and a length byte of 9 give min(9, 3) = 3, and the next
  // field starts at 10, where a further read yields an empty string.
  const Size length = at < size ? std::min<Size>(data[at], size - at - 1) : 0;
  if (out != nullptr) {
    out[0] = static_cast<unsigned char>(length);
    if (length > 0) std::memcpy(out + 1, data + at + 1, static_cast<size_t>(length));
  }
  return at + 1 + length;
}

}  // namespace

extern "C" {

OSErr FSpGetVersion(const FSSpec *file, SInt16 resourceID, UInt32 *outVersion,
                    SInt16 *outRegion, Str255 outShortVersion, Str255 outLongVersion) {
  SInt16 refNum = -1;
  const SInt16 previous = CurResFile();
  if (file != nullptr) {
    // Opening the fork makes it the current resource file, which the Get1 calls below search
    // alone. A failed open with no recorded resource error returns openErr.
    refNum = FSpOpenResFile(file, fsRdPerm);
    if (refNum == -1) return ResError() != noErr ? ResError() : OSErr(openErr);
  }
  Handle resource = resourceID == 0 ? Get1IndResource(kVersionType, 1)
                                    : Get1Resource(kVersionType, resourceID);
  OSErr result = resNotFound;
  // Only data that holds at least the version and region counts; strings cut
  // short by the data's end are read as far as they go.
  if (resource != nullptr && GetHandleSize(resource) >= kFixedFields) {
    const auto *data = reinterpret_cast<const UInt8 *>(*resource);
    const Size size = GetHandleSize(resource);
    if (outVersion != nullptr) *outVersion = static_cast<UInt32>(vigil::ReadBigEndian(data, 4));
    if (outRegion != nullptr) *outRegion = static_cast<SInt16>(vigil::ReadBigEndian(data + 4, 2));
    const Size next = ReadString(data, size, kFixedFields, outShortVersion);
    ReadString(data, size, next, outLongVersion);
    result = noErr;
  }
  if (resource != nullptr) ReleaseResource(resource);
  if (refNum != -1) {
    CloseResFile(refNum);
    // Closing changes the current file, so the one current on entry is made current again.
    if (previous != 0) UseResFile(previous);
  }
  return result;
}

OSErr FSpSetVersion(const FSSpec *file, SInt16 resourceID, UInt32 version, SInt16 region,
                    ConstStr255Param shortVersion, ConstStr255Param longVersion,
                    ConstStr255Param resourceName) {
  if (file == nullptr) return paramErr;
  OSErr error = noErr;
  Handle block = TempNewHandle(kVersionResourceSize, &error);
  if (block == nullptr) return memFullErr;
  auto *data = reinterpret_cast<UInt8 *>(*block);
  std::memset(data, 0, kVersionResourceSize);
  vigil::WriteBigEndian(data, version, 4);
  vigil::WriteBigEndian(data + 4, static_cast<UInt16>(region), 2);
  const UInt8 noString[1] = {0};
  const UInt8 *shortText = shortVersion != nullptr ? shortVersion : noString;
  const UInt8 *longText = longVersion != nullptr ? longVersion : noString;
  // Null strings become a single zero length byte. With two full strings the block needs 6 + 256 +
  // 256 = 518 bytes, exactly its size.
  std::memcpy(data + kFixedFields, shortText, 1 + static_cast<size_t>(shortText[0]));
  std::memcpy(data + kFixedFields + 1 + shortText[0], longText, 1 + static_cast<size_t>(longText[0]));
  // Locking keeps the block from moving while the write uses its dereferenced pointer.
  HLock(block);
  error = FSpWriteResourceData(file, kVersionType, resourceID, resourceName, *block,
                               kVersionResourceSize, 0);
  DisposeHandle(block);
  return error;
}

}  // extern "C"
