// Hiding a process on request of the file manager's set-data event.
#pragma once

#include "platform/core/base_types.h"
#include "platform/events/event_items.hpp"

#include <vector>

namespace vigil::events {

// The event sets the property pVisible of a process named by its name. Setting
// it false iconifies the windows of every process of that name (unimpErr
// without a display); true is taken as done, since the window manager shows
// windows as the user works. errAENoSuchObject for a objectDescriptor of anything
// else, procNotFound when no process has the name.
OSErr HideProcessNamedInEvent(const std::vector<EventItem> &items);

}  // namespace vigil::events
