#include "platform/events/event_items.hpp"

#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"

#include <cstring>

namespace vigil::events {
namespace {

constexpr size_t kItemHeaderSize = 16;

UInt32 WordAt(std::span<const UInt8> data, size_t offset) {
  UInt32 value;
  std::memcpy(&value, data.data() + offset, sizeof value);
  return value;
}

// The item whose header is at *offset, its end stored in *offset; nothing when
// the data there is no well-formed item.
std::optional<ItemView> ItemAt(std::span<const UInt8> data, size_t *offset) {
  const auto rest = data.subspan(*offset);
  if (rest.size() < kItemHeaderSize) return std::nullopt;
  const UInt32 kind = WordAt(rest, 0);
  const UInt32 length = WordAt(rest, 12);
  if (kind > 3 || length > rest.size() - kItemHeaderSize) return std::nullopt;
  *offset += kItemHeaderSize + length;
  return ItemView{(kind & 1) != 0, (kind & 2) != 0, WordAt(rest, 4), WordAt(rest, 8),
                  rest.subspan(kItemHeaderSize, length)};
}

// What was last learnt of one container's data, well-formed to its end, so
// that stepping through a list item by item, or appending to it, does not walk
// it from its start on every call. The data of descriptors changes only
// through the functions of this file (and their disposal), which keep it up to
// date; it is told from other data by the handle, the block and the size.
struct ContainerMemo {
  Handle handle = nullptr;
  const UInt8 *data = nullptr;
  size_t size = 0;
  long count = 0;     // items that are no attributes
  long position = 0;  // the item found last (from 1, attributes counted), or 0
  size_t offset = 0;  // where it starts
};
thread_local ContainerMemo memo;

bool Remembers(Handle handle, std::span<const UInt8> data) {
  return handle != nullptr && memo.handle == handle && memo.data == data.data() &&
         memo.size == data.size();
}

// The items (attributes not counted) of a container's handle and its data;
// nothing for damaged data. A handle's count is remembered.
std::optional<long> CountItemsOf(Handle handle, std::span<const UInt8> data) {
  if (Remembers(handle, data)) return memo.count;
  long count = 0;
  for (size_t offset = 0; offset < data.size();) {
    const auto view = ItemAt(data, &offset);
    if (!view) return std::nullopt;
    if (!view->attribute) ++count;
  }
  if (handle != nullptr) memo = {handle, data.data(), data.size(), count};
  return count;
}

// Lays out one item at out, which has room for its header and bytes.
void WriteItem(const EventItem &item, UInt8 *out) {
  const UInt32 header[] = {(item.attribute ? 1u : 0u) | (item.read ? 2u : 0u), item.keyword,
                           item.type, static_cast<UInt32>(item.bytes.size())};
  std::memcpy(out, header, sizeof header);
  if (!item.bytes.empty()) std::memcpy(out + sizeof header, item.bytes.data(), item.bytes.size());
}

}  // namespace

std::vector<UInt8> EncodeEventItem(const EventItem &item) {
  std::vector<UInt8> data(kItemHeaderSize + item.bytes.size());
  WriteItem(item, data.data());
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

void ForgetContainer(Handle handle) {
  if (memo.handle == handle) memo = {};
}

std::optional<long> CountContainerItems(const AEDesc &container) {
  return CountItemsOf(container.dataHandle, HandleBytes(container.dataHandle));
}

bool NthContainerItem(const AEDesc &container, long position, std::optional<ItemView> *item) {
  item->reset();
  const auto data = HandleBytes(container.dataHandle);
  if (!CountItemsOf(container.dataHandle, data)) return false;
  const bool remembered = Remembers(container.dataHandle, data);
  long at = 0;
  size_t offset = 0;
  // Stepping on from the item found last, when it is not past the one wanted.
  if (remembered && memo.position >= 1 && memo.position <= position) {
    at = memo.position - 1;
    offset = memo.offset;
  }
  while (offset < data.size()) {
    const size_t start = offset;
    const auto view = ItemAt(data, &offset);
    if (!view) return false;
    if (++at != position) continue;
    *item = view;
    if (remembered) {
      memo.position = at;
      memo.offset = start;
    }
    break;
  }
  return true;
}

std::optional<std::vector<EventItem>> DecodeEventItems(std::span<const UInt8> data) {
  std::vector<EventItem> items;
  for (size_t offset = 0; offset < data.size();) {
    const auto view = ItemAt(data, &offset);
    if (!view) return std::nullopt;
    items.push_back(EventItem{view->attribute, view->read, view->keyword, view->type,
                              {view->bytes.begin(), view->bytes.end()}});
  }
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
  if (container->dataHandle == nullptr) {
    Handle handle = NewHandleWithBytes(EncodeEventItem(item));
    if (handle == nullptr) return MemError();
    container->dataHandle = handle;
    return noErr;
  }
  const auto data = HandleBytes(container->dataHandle);
  if (!CountItemsOf(container->dataHandle, data)) return errAEWrongDataType;
  const bool remembered = Remembers(container->dataHandle, data);
  const size_t size = data.size() + kItemHeaderSize + item.bytes.size();
  SetHandleSize(container->dataHandle, static_cast<Size>(size));
  if (const OSErr error = MemError(); error != noErr) return error;
  WriteItem(item, reinterpret_cast<UInt8 *>(*container->dataHandle) + data.size());
  if (remembered) {
    memo.data = reinterpret_cast<const UInt8 *>(*container->dataHandle);
    memo.size = size;
    if (!item.attribute) ++memo.count;
  }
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
  // A new handle may be one disposed of before, at the same place.
  ForgetContainer(handle);
  return handle;
}

OSErr ReplaceHandleBytes(Handle handle, std::span<const UInt8> bytes) {
  ForgetContainer(handle);
  SetHandleSize(handle, static_cast<Size>(bytes.size()));
  if (const OSErr error = MemError(); error != noErr) return error;
  if (!bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
  return noErr;
}

}  // namespace vigil::events
