// Descriptor data from anywhere (a caller may make a list, record or event
// descriptor of any bytes): every reading routine must answer without
// reading outside the data or leaking. (Sending is left out: a fuzzed event
// could ask to end any process.)
#include "platform/core/result_codes.h"
#include "platform/events/apple_events.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const DescType types[] = {typeAEList, typeAERecord, typeAppleEvent, typeObjectSpecifier};
  const DescType type = types[data[0] % 4];
  AEDesc desc{typeNull, nullptr};
  if (AECreateDesc(type, data + 1, static_cast<Size>(size - 1), &desc) != noErr) return 0;
  long count = 0;
  if (AECountItems(&desc, &count) == noErr) {
    // Items read forwards and then backwards must be the same items.
    std::vector<std::pair<OSErr, Size>> forwards;
    for (long index = 1; index <= count + 1; ++index) {
      char buffer[16];
      AEKeyword keyword = 0;
      Size itemSize = -1;
      forwards.emplace_back(AEGetNthPtr(&desc, index, typeWildCard, &keyword, nullptr, buffer,
                                        sizeof buffer, &itemSize),
                            itemSize);
      AEDesc item{typeNull, nullptr};
      if (AEGetNthDesc(&desc, index, typeWildCard, nullptr, &item) == noErr) {
        long inner = 0;
        AECountItems(&item, &inner);
      }
      AEDisposeDesc(&item);
      AEGetKeyPtr(&desc, keyword, typeWildCard, nullptr, buffer, sizeof buffer, nullptr);
    }
    for (long index = count + 1; index >= 1; --index) {
      char buffer[16];
      Size itemSize = -1;
      const OSErr error =
          AEGetNthPtr(&desc, index, typeWildCard, nullptr, nullptr, buffer, sizeof buffer, &itemSize);
      if (std::pair(error, itemSize) != forwards[static_cast<size_t>(index - 1)]) __builtin_trap();
    }
    // An item appended is counted.
    if (AEPutPtr(&desc, 0, typeChar, "x", 1) == noErr) {
      long after = 0;
      if (AECountItems(&desc, &after) != noErr || after != count + 1) __builtin_trap();
    }
  }
  char buffer[16];
  AEGetParamPtr(&desc, keyDirectObject, typeWildCard, nullptr, buffer, sizeof buffer, nullptr);
  AEGetAttributePtr(&desc, keyMissedKeywordAttr, typeWildCard, nullptr, buffer, sizeof buffer,
                    nullptr);
  AEDesc copy{typeNull, nullptr};
  AECoerceDesc(&desc, typeAppParameters, &copy);
  AEDisposeDesc(&copy);
  AEDisposeDesc(&desc);
  return 0;
}
