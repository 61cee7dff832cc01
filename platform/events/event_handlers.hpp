// Handing an event to the program's own handler table.
#pragma once

#include "platform/events/apple_events.h"

namespace vigil::events {

// Calls the handler for the event's class and ID with the event and the reply
// (may be null); errAEEventNotHandled when none is installed, else the
// handler's answer.
OSErr DispatchToHandler(AEEventClass eventClass, AEEventID eventID, const AppleEvent &event,
                        AppleEvent *reply);

}  // namespace vigil::events
