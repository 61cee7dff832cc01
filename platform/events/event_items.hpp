// The private data of an event: its attributes and parameters, each a keyword,
// a descriptor type and bytes, kept one after another in the event's handle.
#pragma once

#include "platform/core/base_types.h"
#include "platform/events/apple_events.h"

#include <optional>
#include <span>
#include <vector>

namespace vigil::events {

struct EventItem {
  bool attribute = false;
  bool read = false;  // a parameter that a handler has read
  FourCharCode keyword = 0;
  DescType type = 0;
  std::vector<UInt8> bytes;
};

// Layout of one item, in the machine's byte order (the data never leaves the
// process): a 4-byte kind (bit 0 attribute, bit 1 read), the keyword, the type,
// the byte count, then the bytes. Items follow each other without padding.
std::vector<UInt8> EncodeEventItems(const std::vector<EventItem> &items);

// Nothing for data that is not a well-formed list of items.
std::optional<std::vector<EventItem>> DecodeEventItems(std::span<const UInt8> data);

// One item seen in place, its bytes within the data.
struct ItemView {
  bool attribute = false;
  bool read = false;
  FourCharCode keyword = 0;
  DescType type = 0;
  std::span<const UInt8> bytes;
};

// The number of items of a container (attributes not counted); nothing for
// damaged data. The container is remembered, so that counting it again, and
// finding its items in order, costs no walk over its data.
std::optional<long> CountContainerItems(const AEDesc &container);

// Item position (from 1, attributes counted) of a container, seen in place, or
// nothing past its end; false for damaged data (checked to its end). Stepping
// through a container in order walks its data once.
bool NthContainerItem(const AEDesc &container, long position, std::optional<ItemView> *item);

// Drops what was remembered of a handle's data: called before it is disposed of.
void ForgetContainer(Handle handle);

// The bytes of one item as they are laid out in the data.
std::vector<UInt8> EncodeEventItem(const EventItem &item);

// The items of an event descriptor; nothing for another descriptor or damaged data.
std::optional<std::vector<EventItem>> ItemsOfEvent(const AEDesc *event);

// Whether a descriptor of the type holds items: a list, a record, an object
// objectDescriptor or an event.
bool IsItemContainer(DescType type);

// Appends one item to a container's data (a container with no handle yet gets
// one). errAEWrongDataType for damaged data; memFullErr leaves it as it was.
OSErr AppendItem(AEDesc *container, const EventItem &item);

// The data of a list, a record or an event as items (list items have keyword 0);
// nothing for another descriptor type or damaged data.
std::optional<std::vector<EventItem>> ItemsOfContainer(const AEDesc *container);

// The attribute or parameter of a keyword, or null.
const EventItem *FindEventItem(const std::vector<EventItem> &items, bool attribute,
                               FourCharCode keyword);

// The bytes of a handle (empty for none).
std::span<const UInt8> HandleBytes(Handle handle);

// A new handle holding a copy of bytes; null on failure, with MemError set.
Handle NewHandleWithBytes(std::span<const UInt8> bytes);

// Replaces a handle's contents; the handle is unchanged on failure.
OSErr ReplaceHandleBytes(Handle handle, std::span<const UInt8> bytes);

// Rewrites a container's items into its handle (a container with no handle yet
// gets one). memFullErr leaves it as it was.
OSErr StoreItems(AEDesc *container, const std::vector<EventItem> &items);

// A descriptor holding a copy of an item's type and bytes.
OSErr DescriptorOfItem(const EventItem &item, AEDesc *result);

// An item holding a copy of a descriptor's type and bytes.
EventItem ItemOfDescriptor(bool attribute, AEKeyword keyword, const AEDesc &desc);

// Reads a four-byte value (an OSType or a 32-bit number) from an item; 0 for an
// item of another size or none.
UInt32 WordOfItem(const EventItem *item);

}  // namespace vigil::events
