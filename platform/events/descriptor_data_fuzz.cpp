// Descriptor data from anywhere (a caller may make a list, record or event
// descriptor of any bytes): every reading routine must answer without
// reading outside the data or leaking. (Sending is left out: a fuzzed event
// could ask to end any process.)
#include "platform/core/result_codes.h"
#include "platform/events/apple_events.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const DescType types[] = {typeAEList, typeAERecord, typeAppleEvent, typeObjectSpecifier};
  const DescType type = types[data[0] % 4];
  AEDesc desc{typeNull, nullptr};
  if (AECreateDesc(type, data + 1, static_cast<Size>(size - 1), &desc) != noErr) return 0;
  long count = 0;
  if (AECountItems(&desc, &count) == noErr) {
    for (long index = 1; index <= count + 1; ++index) {
      char buffer[16];
      AEKeyword keyword = 0;
      AEGetNthPtr(&desc, index, typeWildCard, &keyword, nullptr, buffer, sizeof buffer, nullptr);
      AEDesc item{typeNull, nullptr};
      if (AEGetNthDesc(&desc, index, typeWildCard, nullptr, &item) == noErr) {
        long inner = 0;
        AECountItems(&item, &inner);
      }
      AEDisposeDesc(&item);
      AEGetKeyPtr(&desc, keyword, typeWildCard, nullptr, buffer, sizeof buffer, nullptr);
    }
    AEPutPtr(&desc, 0, typeChar, "x", 1);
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
