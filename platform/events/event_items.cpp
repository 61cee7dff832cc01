#include "platform/events/event_items.hpp"

#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"

#include <cstring>

namespace vigil::events {
namespace {

constexpr size_t kItemHeaderSize = 16;

void PutWord(std::vector<UInt8> &out, UInt32 value) {
  const auto *bytes = reinterpret_cast<const UInt8 *>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

UInt32 WordAt(std::span<const UInt8> data, size_t offset) {
  UInt32 value;
  std::memcpy(&value, data.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::vector<UInt8> EncodeEventItem(const EventItem &item) {
  std::vector<UInt8> data;
  data.reserve(kItemHeaderSize + item.bytes.size());
  PutWord(data, (item.attribute ? 1u : 0u) | (item.read ? 2u : 0u));
  PutWord(data, item.keyword);
  PutWord(data, item.type);
  PutWord(data, static_cast<UInt32>(item.bytes.size()));
  data.insert(data.end(), item.bytes.begin(), item.bytes.end());
  return data;
}

std::vector<UInt8> EncodeEventItems(const std::vector<EventItem> &items) {
  std::vector<UInt8> data;
  for (const EventItem &item : items) {
    const auto encoded = EncodeEventItem(item);
    data.insert(data.end(), encoded.begin(), encoded.end());
  }
  return data;
}

bool VisitItems(std::span<const UInt8> data, const std::function<bool(const ItemView &)> &visit) {
  bool visiting = true;
  while (!data.empty()) {
    if (data.size() < kItemHeaderSize) return false;
    const UInt32 kind = WordAt(data, 0);
    const UInt32 length = WordAt(data, 12);
    if (kind > 3 || length > data.size() - kItemHeaderSize) return false;
    if (visiting) {
      visiting = visit(ItemView{(kind & 1) != 0, (kind & 2) != 0, WordAt(data, 4), WordAt(data, 8),
                                data.subspan(kItemHeaderSize, length)});
    }
    data = data.subspan(kItemHeaderSize + length);
  }
  return true;
}

std::optional<std::vector<EventItem>> DecodeEventItems(std::span<const UInt8> data) {
  std::vector<EventItem> items;
  const bool wellFormed = VisitItems(data, [&](const ItemView &view) {
    items.push_back(EventItem{view.attribute, view.read, view.keyword, view.type,
                              {view.bytes.begin(), view.bytes.end()}});
    return true;
  });
  if (!wellFormed) return std::nullopt;
  return items;
}

std::optional<std::vector<EventItem>> ItemsOfEvent(const AEDesc *event) {
  if (event == nullptr || event->descriptorType != typeAppleEvent) return std::nullopt;
  return DecodeEventItems(HandleBytes(event->dataHandle));
}

bool IsItemContainer(DescType type) {
  return type == typeAppleEvent || type == typeAEList || type == typeAERecord ||
         type == typeObjectSpecifier;
}

std::optional<std::vector<EventItem>> ItemsOfContainer(const AEDesc *container) {
  if (container == nullptr || !IsItemContainer(container->descriptorType)) return std::nullopt;
  return DecodeEventItems(HandleBytes(container->dataHandle));
}

OSErr AppendItem(AEDesc *container, const EventItem &item) {
  const std::vector<UInt8> encoded = EncodeEventItem(item);
  if (container->dataHandle == nullptr) {
    Handle handle = NewHandleWithBytes(encoded);
    if (handle == nullptr) return MemError();
    container->dataHandle = handle;
    return noErr;
  }
  const Size size = GetHandleSize(container->dataHandle);
  SetHandleSize(container->dataHandle, size + static_cast<Size>(encoded.size()));
  if (const OSErr error = MemError(); error != noErr) return error;
  std::memcpy(*container->dataHandle + size, encoded.data(), encoded.size());
  return noErr;
}

OSErr StoreItems(AEDesc *container, const std::vector<EventItem> &items) {
  const std::vector<UInt8> data = EncodeEventItems(items);
  if (container->dataHandle == nullptr) {
    Handle handle = NewHandleWithBytes(data);
    if (handle == nullptr) return MemError();
    container->dataHandle = handle;
    return noErr;
  }
  return ReplaceHandleBytes(container->dataHandle, data);
}

OSErr DescriptorOfItem(const EventItem &item, AEDesc *result) {
  return AECreateDesc(item.type, item.bytes.data(), static_cast<Size>(item.bytes.size()), result);
}

EventItem ItemOfDescriptor(bool attribute, AEKeyword keyword, const AEDesc &desc) {
  const auto bytes = HandleBytes(desc.dataHandle);
  return EventItem{attribute, false, keyword, desc.descriptorType, {bytes.begin(), bytes.end()}};
}

UInt32 WordOfItem(const EventItem *item) {
  UInt32 word = 0;
  if (item != nullptr && item->bytes.size() == sizeof word) {
    std::memcpy(&word, item->bytes.data(), sizeof word);
  }
  return word;
}

const EventItem *FindEventItem(const std::vector<EventItem> &items, bool attribute,
                               FourCharCode keyword) {
  for (const EventItem &item : items) {
    if (item.attribute == attribute && item.keyword == keyword) return &item;
  }
  return nullptr;
}

std::span<const UInt8> HandleBytes(Handle handle) {
  if (handle == nullptr || *handle == nullptr) return {};
  return {reinterpret_cast<const UInt8 *>(*handle), static_cast<size_t>(GetHandleSize(handle))};
}

Handle NewHandleWithBytes(std::span<const UInt8> bytes) {
  Handle handle = NewHandle(static_cast<Size>(bytes.size()));
  if (handle != nullptr && !bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
  return handle;
}

OSErr ReplaceHandleBytes(Handle handle, std::span<const UInt8> bytes) {
  SetHandleSize(handle, static_cast<Size>(bytes.size()));
  if (const OSErr error = MemError(); error != noErr) return error;
  if (!bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
  return noErr;
}

}  // namespace vigil::events
