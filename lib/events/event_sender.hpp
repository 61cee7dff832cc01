// Building and sending one event, disposing of every descriptor made on the way.
#pragma once

#include "platform/events/apple_events.h"
#include "platform/events/processes.h"

#include <functional>

namespace vigil::events {

// Creates the event to the address (disposed of here), lets fill add its
// parameters, and sends it; reply may be null. The first error met is the
// answer.
OSErr SendEvent(AEAddressDesc *address, AEEventClass eventClass, AEEventID eventID,
                const std::function<OSErr(AppleEvent &)> &fill, AESendMode sendMode,
                SInt32 timeout, AppleEvent *reply = nullptr);

// An address descriptor of a signature, or of a process (null: the current one).
OSErr SignatureAddress(OSType signature, AEAddressDesc *address);
OSErr ProcessAddress(const ProcessSerialNumber *process, AEAddressDesc *address);

// Puts an alias record of the item as the direct object.
OSErr PutAliasOfSpec(AppleEvent &event, AEKeyword keyword, const FSSpec &item);

// An alias record of the item, as a descriptor.
OSErr AliasDescOfSpec(const FSSpec &item, AEDesc *result);

}  // namespace vigil::events
