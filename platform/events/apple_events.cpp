/*
 * Builds events and reads and writes their parameters and attributes. Each event's data handle
 * holds an encoded list of EventItem records. Every call decodes that list with ItemsOfEvent,
 * works on the vector, and writes it back with EncodeEventItems and ReplaceHandleBytes or with
 * StoreItems. Parameters and attributes share the list and are told apart by a flag; reading a
 * parameter marks it read, so the missed-keyword attribute can name the first unread one. The
 * exported C functions are thin wrappers over the helpers in the anonymous namespace.
 */
#include "platform/events/apple_events.h"

#include "platform/core/result_codes.h"
#include "platform/events/event_items.hpp"
#include "platform/memory/handles.h"

#include <algorithm>
#include <atomic>
#include <cstring>

using vigil::events::EventItem;
using vigil::events::FindEventItem;
using vigil::events::ItemsOfEvent;

namespace {

template <typename Value>
EventItem ValueItem(FourCharCode keyword, DescType type, Value value) {
  // The value's bytes are stored in host order, and the leading true makes every ValueItem an
  // attribute.
  EventItem item{true, false, keyword, type, std::vector<UInt8>(sizeof value)};
  std::memcpy(item.bytes.data(), &value, sizeof value);
  return item;
}

// Return IDs the platform hands out: 1 to 32767, then round again.
AEReturnID NextReturnID() {
  static std::atomic<UInt32> counter{0};
  // The modulo keeps results in 1 to 32767, never 0 or kAutoGenerateReturnID: count 0 gives 1,
  // 32766 gives 32767, and 32767 gives 1 again.
  return static_cast<AEReturnID>(counter.fetch_add(1) % 32767 + 1);
}

// The first parameter that no one has read, as the missed-keyword attribute.
std::optional<EventItem> MissedKeyword(const std::vector<EventItem> &items) {
  for (const EventItem &item : items) {
    // Attributes are skipped; the first unread parameter in list order is chosen.
    if (!item.attribute && !item.read) {
      // The answer is a new keyword attribute holding that parameter's keyword, not the parameter
      // itself.
      return ValueItem(keyMissedKeywordAttr, typeKeyword, item.keyword);
    }
  }
  return std::nullopt;
}

// Finds a parameter or attribute and hands a copy to reader. Reading a
// parameter marks it read in the event's data; that rewrite keeps the size, so
// it cannot fail.
template <typename Reader>
OSErr WithItem(const AppleEvent *event, bool attribute, AEKeyword keyword, DescType desiredType,
               Reader reader) {
  // items is a decoded copy; item points into it or into missed, both local to this call.
  auto items = ItemsOfEvent(event);
  if (!items) return errAENotAEDesc;
  std::optional<EventItem> missed;
  const EventItem *item = nullptr;
  // The missed-keyword attribute is worked out on each request, never stored, so it follows the
  // read flags at that moment.
  if (attribute && keyword == keyMissedKeywordAttr) {
    missed = MissedKeyword(*items);
    if (missed) item = &*missed;
  } else {
    item = FindEventItem(*items, attribute, keyword);
  }
  if (item == nullptr) return errAEDescNotFound;
  // No coercion is done: only the stored type or the wildcard passes.
  if (desiredType != typeWildCard && desiredType != item->type) return errAECoercionFail;
  const OSErr error = reader(*item);
  // Only a successful first read of a parameter rewrites the event, so reading twice, reading
  // attributes or a failing reader leaves the data handle untouched; the const_cast changes only
  // the local copy.
  if (error == noErr && !attribute && !item->read) {
    const_cast<EventItem *>(item)->read = true;
    vigil::events::ReplaceHandleBytes(event->dataHandle, vigil::events::EncodeEventItems(*items));
  }
  return error;
}

OSErr GetItemPtr(const AppleEvent *event, bool attribute, AEKeyword keyword, DescType desiredType,
                 DescType *typeCode, void *dataPtr, Size maximumSize, Size *actualSize) {
  // A zero maximumSize with a null dataPtr is accepted, so a caller can learn the type and full
  // size before giving a buffer.
  if (maximumSize < 0 || (dataPtr == nullptr && maximumSize > 0)) return paramErr;
  return WithItem(event, attribute, keyword, desiredType, [&](const EventItem &item) {
    if (typeCode != nullptr) *typeCode = item.type;
    if (actualSize != nullptr) *actualSize = static_cast<Size>(item.bytes.size());
    // A 10-byte item read into a 4-byte buffer copies 4 bytes and still reports actualSize 10.
    const size_t count = std::min(item.bytes.size(), static_cast<size_t>(maximumSize));
    if (count > 0) std::memcpy(dataPtr, item.bytes.data(), count);
    return noErr;
  });
}

OSErr GetItemDesc(const AppleEvent *event, bool attribute, AEKeyword keyword, DescType desiredType,
                  AEDesc *result) {
  if (result == nullptr) return paramErr;
  *result = {typeNull, nullptr};
  return WithItem(event, attribute, keyword, desiredType, [&](const EventItem &item) {
    return vigil::events::DescriptorOfItem(item, result);
  });
}

OSErr PutItem(AppleEvent *event, EventItem item) {
  if (event == nullptr) return paramErr;
  auto items = ItemsOfEvent(event);
  if (!items) return errAENotAEDesc;
  // Removing any item of the same kind and keyword first keeps each keyword unique within its
  // kind; a parameter and an attribute may still share one.
  std::erase_if(*items, [&](const EventItem &existing) {
    return existing.attribute == item.attribute && existing.keyword == item.keyword;
  });
  items->push_back(std::move(item));
  return vigil::events::StoreItems(event, *items);
}

OSErr PutItemPtr(AppleEvent *event, bool attribute, AEKeyword keyword, DescType typeCode,
                 const void *dataPtr, Size dataSize) {
  if (dataSize < 0 || (dataPtr == nullptr && dataSize > 0)) return paramErr;
  const auto *bytes = static_cast<const UInt8 *>(dataPtr);
  return PutItem(event, EventItem{attribute, false, keyword, typeCode, {bytes, bytes + dataSize}});
}

}  // namespace

extern "C" OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID,
                                    const AEAddressDesc *target, AEReturnID returnID,
                                    AETransactionID transactionID, AppleEvent *result) {
  // result is cleared before target is checked, so a null target also leaves the null descriptor.
  if (result == nullptr) return paramErr;
  *result = {typeNull, nullptr};
  if (target == nullptr) return paramErr;
  if (returnID == kAutoGenerateReturnID) returnID = NextReturnID();
  // Each new event starts with these five attributes and no parameters, so the missed-keyword
  // attribute finds nothing until a parameter is put.
  const std::vector<EventItem> items = {
      ValueItem(keyEventClassAttr, typeType, theAEEventClass),
      ValueItem(keyEventIDAttr, typeType, theAEEventID),
      vigil::events::ItemOfDescriptor(true, keyAddressAttr, *target),
      ValueItem(keyReturnIDAttr, typeSInt16, returnID),
      ValueItem(keyTransactionIDAttr, typeSInt32, transactionID)};
  Handle data = vigil::events::NewHandleWithBytes(vigil::events::EncodeEventItems(items));
  if (data == nullptr) return MemError();
  *result = {typeAppleEvent, data};
  return noErr;
}

extern "C" OSErr AEPutParamPtr(AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                               DescType typeCode, const void *dataPtr, Size dataSize) {
  // The parameter and attribute functions differ only in the attribute flag they pass down.
  return PutItemPtr(theAppleEvent, false, theAEKeyword, typeCode, dataPtr, dataSize);
}

extern "C" OSErr AEPutAttributePtr(AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                                   DescType typeCode, const void *dataPtr, Size dataSize) {
  return PutItemPtr(theAppleEvent, true, theAEKeyword, typeCode, dataPtr, dataSize);
}

extern "C" OSErr AEPutParamDesc(AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                                const AEDesc *theAEDesc) {
  if (theAEDesc == nullptr) return paramErr;
  return PutItem(theAppleEvent, vigil::events::ItemOfDescriptor(false, theAEKeyword, *theAEDesc));
}

extern "C" OSErr AEPutAttributeDesc(AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                                    const AEDesc *theAEDesc) {
  if (theAEDesc == nullptr) return paramErr;
  return PutItem(theAppleEvent, vigil::events::ItemOfDescriptor(true, theAEKeyword, *theAEDesc));
}

extern "C" OSErr AEGetParamPtr(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                               DescType desiredType, DescType *typeCode, void *dataPtr,
                               Size maximumSize, Size *actualSize) {
  return GetItemPtr(theAppleEvent, false, theAEKeyword, desiredType, typeCode, dataPtr,
                    maximumSize, actualSize);
}

extern "C" OSErr AEGetAttributePtr(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                                   DescType desiredType, DescType *typeCode, void *dataPtr,
                                   Size maximumSize, Size *actualSize) {
  return GetItemPtr(theAppleEvent, true, theAEKeyword, desiredType, typeCode, dataPtr,
                    maximumSize, actualSize);
}

extern "C" OSErr AEGetParamDesc(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                                DescType desiredType, AEDesc *result) {
  return GetItemDesc(theAppleEvent, false, theAEKeyword, desiredType, result);
}

extern "C" OSErr AEGetAttributeDesc(const AppleEvent *theAppleEvent, AEKeyword theAEKeyword,
                                    DescType desiredType, AEDesc *result) {
  return GetItemDesc(theAppleEvent, true, theAEKeyword, desiredType, result);
}
