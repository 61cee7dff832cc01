// Copies, coercions, lists and records of descriptors.
#include "platform/core/result_codes.h"
#include "platform/core/clock.h"
#include "platform/events/apple_events.h"
#include "platform/events/event_items.hpp"
#include "platform/events/launch_parameters.hpp"
#include "platform/memory/handles.h"

#include <algorithm>
#include <cstring>

using vigil::events::EventItem;
using vigil::events::HandleBytes;
using vigil::events::ItemsOfContainer;
using vigil::events::ItemView;

namespace {

// These are the container types whose items carry keywords; only these may be read or written by
// key. Apple events are sent to the parameter calls before this check is reached.
bool IsKeyed(DescType type) {
  return type == typeAERecord || type == typeAppleEvent || type == typeObjectSpecifier;
}

// Every result descriptor in this file is built through AECreateDesc by this helper, with the
// given type and bytes.
OSErr CopyAs(DescType type, std::span<const UInt8> bytes, AEDesc *result) {
  return AECreateDesc(type, bytes.data(), static_cast<Size>(bytes.size()), result);
}

// Index 1..count names an item.
std::optional<size_t> SlotOf(long index, size_t count) {
  // Index 0 and negative indices fall outside the range. For example, index 3 of 3 items gives
  // slot 2, and index 4 gives nullopt.
  if (index >= 1 && static_cast<size_t>(index) <= count) return static_cast<size_t>(index - 1);
  return std::nullopt;
}

// This accepts any item container except an Apple event. Records and object specifiers can
// therefore be read and changed by index, while an event's items never can.
bool IsList(const AEDesc *desc) {
  return desc != nullptr && desc->descriptorType != typeAppleEvent &&
         vigil::events::IsItemContainer(desc->descriptorType);
}

OSErr PutNth(AEDesc *list, long index, EventItem item) {
  if (list == nullptr) return paramErr;
  if (!IsList(list)) return errAEWrongDataType;
  // Appending adds the item's bytes to the end; replacing rewrites the list.
  if (index == 0) return vigil::events::AppendItem(list, item);
  const auto count = vigil::events::CountContainerItems(*list);
  if (!count) return errAEWrongDataType;
  // Index count + 1 also appends. On a list of 2 items, index 3 adds a third item, while index 4
  // is refused below by SlotOf.
  if (index == *count + 1) return vigil::events::AppendItem(list, item);
  auto items = ItemsOfContainer(list);
  const auto slot = SlotOf(index, items->size());
  if (!slot) return errAEIllegalIndex;
  // A record keeps the keyword of the item replaced.
  item.keyword = (*items)[*slot].keyword;
  (*items)[*slot] = std::move(item);
  // StoreItems rewrites the container's data from the whole vector, so a replacement of a
  // different length shifts every later item.
  return vigil::events::StoreItems(list, *items);
}

// Hands item index (from 1) of a list or record, seen in place, to reader.
template <typename Reader>
OSErr WithNth(const AEDesc *list, long index, DescType desiredType, AEKeyword *keyword,
              Reader reader) {
  if (!IsList(list)) return errAEWrongDataType;
  std::optional<ItemView> found;
  // The data is walked before the index is checked. On damaged data, even index 0 therefore
  // reports errAEWrongDataType rather than errAEIllegalIndex.
  if (!vigil::events::NthContainerItem(*list, index, &found)) return errAEWrongDataType;
  if (!found || index < 1) return errAEIllegalIndex;
  // No coercion is attempted: any desired type other than the wildcard must equal the stored type
  // exactly. For example, asking for typeSInt32 from a typeChar item fails.
  if (desiredType != typeWildCard && desiredType != found->type) return errAECoercionFail;
  // The keyword is written only after the type check passes, so on errAECoercionFail the caller's
  // keyword is left as it was.
  if (keyword != nullptr) *keyword = found->keyword;
  return reader(*found);
}

OSErr PutKey(AEDesc *record, EventItem item) {
  if (record == nullptr) return paramErr;
  // An Apple event's keyed items are its parameters, so they are written by AEPutParamPtr instead.
  if (record->descriptorType == typeAppleEvent) {
    return AEPutParamPtr(record, item.keyword, item.type, item.bytes.data(),
                         static_cast<Size>(item.bytes.size()));
  }
  auto items = ItemsOfContainer(record);
  if (!items || !IsKeyed(record->descriptorType)) return errAEWrongDataType;
  // The first item with the same keyword is replaced in place and keeps its position. Otherwise
  // the new item goes at the end, so a record never gains a duplicate keyword here.
  const auto existing = std::find_if(items->begin(), items->end(), [&](const EventItem &old) {
    return old.keyword == item.keyword;
  });
  if (existing != items->end()) {
    *existing = std::move(item);
  } else {
    items->push_back(std::move(item));
  }
  return vigil::events::StoreItems(record, *items);
}

template <typename Reader>
OSErr WithKey(const AEDesc *record, AEKeyword keyword, DescType desiredType, Reader reader) {
  const auto items = ItemsOfContainer(record);
  if (!items || !IsKeyed(record->descriptorType)) return errAEWrongDataType;
  // Follows the same exact-type rule as WithNth. A keyword with no item gives errAEDescNotFound
  // before any type is compared.
  const EventItem *item = vigil::events::FindEventItem(*items, false, keyword);
  if (item == nullptr) return errAEDescNotFound;
  if (desiredType != typeWildCard && desiredType != item->type) return errAECoercionFail;
  return reader(*item);
}

OSErr CopyBytesOut(DescType type, std::span<const UInt8> bytes, DescType *typeCode, void *dataPtr,
                   Size maximumSize, Size *actualSize) {
  if (typeCode != nullptr) *typeCode = type;
  // The full size is reported even when the buffer is smaller, and the data is cut rather than
  // refused. For example, 10 bytes into a 4-byte buffer copies 4 and reports 10. A null buffer
  // with a maximum of 0 therefore only asks for the type and size.
  if (actualSize != nullptr) *actualSize = static_cast<Size>(bytes.size());
  // Callers have already refused a negative maximumSize, so this cast cannot wrap.
  const size_t count = std::min(bytes.size(), static_cast<size_t>(maximumSize));
  if (count > 0) std::memcpy(dataPtr, bytes.data(), count);
  return noErr;
}

EventItem ItemOfBytes(AEKeyword keyword, DescType type, const void *data, Size size) {
  const auto *bytes = static_cast<const UInt8 *>(data);
  // The bytes are copied into the item's own vector. A null data pointer is accepted by callers
  // only with size 0, which gives an empty range.
  return EventItem{false, false, keyword, type, {bytes, bytes + size}};
}

}  // namespace

extern "C" OSErr AEDuplicateDesc(const AEDesc *theAEDesc, AEDesc *result) {
  if (result == nullptr) return paramErr;
  *result = {typeNull, nullptr};
  if (theAEDesc == nullptr) return paramErr;
  return CopyAs(theAEDesc->descriptorType, HandleBytes(theAEDesc->dataHandle), result);
}

extern "C" OSErr AECoerceDesc(const AEDesc *theAEDesc, DescType toType, AEDesc *result) {
  if (result == nullptr) return paramErr;
  *result = {typeNull, nullptr};
  if (theAEDesc == nullptr) return paramErr;
  const DescType from = theAEDesc->descriptorType;
  const auto bytes = HandleBytes(theAEDesc->dataHandle);
  // Asking for the same type or the wildcard gives a plain copy that keeps the source's type.
  if (toType == from || toType == typeWildCard) return CopyAs(from, bytes, result);
  if (from == typeAppleEvent && toType == typeAppParameters) {
    const auto items = vigil::events::ItemsOfEvent(theAEDesc);
    if (!items) return errAENotAEDesc;
    // The launch parameters combine the event's class and ID attributes with the current TickCount
    // and the event's whole data.
    const auto parameters = vigil::events::EncodeLaunchParameters(
        vigil::events::WordOfItem(vigil::events::FindEventItem(*items, true, keyEventClassAttr)),
        vigil::events::WordOfItem(vigil::events::FindEventItem(*items, true, keyEventIDAttr)),
        TickCount(), bytes);
    return CopyAs(toType, parameters, result);
  }
  // Records and object specifiers coerce into each other by relabelling the same bytes.
  if ((from == typeAERecord && toType == typeObjectSpecifier) ||
      (from == typeObjectSpecifier && toType == typeAERecord)) {
    return CopyAs(toType, bytes, result);
  }
  // Every other pair fails, and the result stays the empty descriptor set above.
  return errAECoercionFail;
}

extern "C" OSErr AECreateList(const void *, Size, Boolean isRecord, AEDesc *resultList) {
  if (resultList == nullptr) return paramErr;
  *resultList = {isRecord ? typeAERecord : typeAEList, nullptr};
  return noErr;
}

extern "C" OSErr AECountItems(const AEDesc *theAEDescList, long *theCount) {
  if (theCount == nullptr) return paramErr;
  // A non-container such as typeChar is an error rather than a count of 0.
  if (theAEDescList == nullptr || !vigil::events::IsItemContainer(theAEDescList->descriptorType)) {
    return errAEWrongDataType;
  }
  const auto count = vigil::events::CountContainerItems(*theAEDescList);
  if (!count) return errAEWrongDataType;
  *theCount = *count;
  return noErr;
}

extern "C" OSErr AEPutPtr(AEDesc *theAEDescList, long index, DescType typeCode,
                          const void *dataPtr, Size dataSize) {
  // A null pointer is allowed only with size 0, which stores an empty item.
  if (dataSize < 0 || (dataPtr == nullptr && dataSize > 0)) return paramErr;
  return PutNth(theAEDescList, index, ItemOfBytes(0, typeCode, dataPtr, dataSize));
}

extern "C" OSErr AEPutDesc(AEDesc *theAEDescList, long index, const AEDesc *theAEDesc) {
  if (theAEDesc == nullptr) return paramErr;
  // List items carry keyword 0. PutNth keeps the old keyword on a replacement anyway.
  return PutNth(theAEDescList, index, vigil::events::ItemOfDescriptor(false, 0, *theAEDesc));
}

extern "C" OSErr AEGetNthPtr(const AEDesc *theAEDescList, long index, DescType desiredType,
                             AEKeyword *theAEKeyword, DescType *typeCode, void *dataPtr,
                             Size maximumSize, Size *actualSize) {
  // Follows the same rule for the output buffer: a null buffer only with maximumSize 0.
  if (maximumSize < 0 || (dataPtr == nullptr && maximumSize > 0)) return paramErr;
  return WithNth(theAEDescList, index, desiredType, theAEKeyword, [&](const ItemView &item) {
    return CopyBytesOut(item.type, item.bytes, typeCode, dataPtr, maximumSize, actualSize);
  });
}

extern "C" OSErr AEGetNthDesc(const AEDesc *theAEDescList, long index, DescType desiredType,
                              AEKeyword *theAEKeyword, AEDesc *result) {
  if (result == nullptr) return paramErr;
  *result = {typeNull, nullptr};
  return WithNth(theAEDescList, index, desiredType, theAEKeyword, [&](const ItemView &item) {
    return CopyAs(item.type, item.bytes, result);
  });
}

extern "C" OSErr AEDeleteItem(AEDesc *theAEDescList, long index) {
  auto items = ItemsOfContainer(theAEDescList);
  // Only Apple events are refused here, so records and object specifiers can lose items by index.
  if (!items || theAEDescList->descriptorType == typeAppleEvent) return errAEWrongDataType;
  const auto slot = SlotOf(index, items->size());
  if (!slot) return errAEIllegalIndex;
  items->erase(items->begin() + static_cast<std::ptrdiff_t>(*slot));
  return vigil::events::StoreItems(theAEDescList, *items);
}

extern "C" OSErr AEPutKeyPtr(AEDesc *theAERecord, AEKeyword theAEKeyword, DescType typeCode,
                             const void *dataPtr, Size dataSize) {
  if (dataSize < 0 || (dataPtr == nullptr && dataSize > 0)) return paramErr;
  return PutKey(theAERecord, ItemOfBytes(theAEKeyword, typeCode, dataPtr, dataSize));
}

extern "C" OSErr AEPutKeyDesc(AEDesc *theAERecord, AEKeyword theAEKeyword,
                              const AEDesc *theAEDesc) {
  if (theAEDesc == nullptr) return paramErr;
  return PutKey(theAERecord, vigil::events::ItemOfDescriptor(false, theAEKeyword, *theAEDesc));
}

extern "C" OSErr AEGetKeyPtr(const AEDesc *theAERecord, AEKeyword theAEKeyword,
                             DescType desiredType, DescType *typeCode, void *dataPtr,
                             Size maximumSize, Size *actualSize) {
  // An event's keyed data is its parameters, so this defers entirely to AEGetParamPtr, before this
  // function's own argument checks.
  if (theAERecord != nullptr && theAERecord->descriptorType == typeAppleEvent) {
    return AEGetParamPtr(theAERecord, theAEKeyword, desiredType, typeCode, dataPtr, maximumSize,
                         actualSize);
  }
  if (maximumSize < 0 || (dataPtr == nullptr && maximumSize > 0)) return paramErr;
  return WithKey(theAERecord, theAEKeyword, desiredType, [&](const EventItem &item) {
    return CopyBytesOut(item.type, item.bytes, typeCode, dataPtr, maximumSize, actualSize);
  });
}

extern "C" OSErr AEGetKeyDesc(const AEDesc *theAERecord, AEKeyword theAEKeyword,
                              DescType desiredType, AEDesc *result) {
  // Sent to the parameter call for the same reason as in AEGetKeyPtr.
  if (theAERecord != nullptr && theAERecord->descriptorType == typeAppleEvent) {
    return AEGetParamDesc(theAERecord, theAEKeyword, desiredType, result);
  }
  if (result == nullptr) return paramErr;
  *result = {typeNull, nullptr};
  return WithKey(theAERecord, theAEKeyword, desiredType, [&](const EventItem &item) {
    return vigil::events::DescriptorOfItem(item, result);
  });
}
