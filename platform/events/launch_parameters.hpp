// Launch parameters (AppParameters) holding an event's data, as the coercion
// of an event to typeAppParameters makes them and LaunchApplication reads them.
#pragma once

#include "platform/core/base_types.h"
#include "platform/events/processes.h"

#include <optional>
#include <span>
#include <vector>

namespace vigil::events {

std::vector<UInt8> EncodeLaunchParameters(UInt32 eventClass, UInt32 eventID, UInt32 when,
                                          std::span<const UInt8> eventData);

// The event data that follows the record; nothing for a record that is not a
// high-level event.
std::optional<std::span<const UInt8>> EventDataOfLaunchParameters(const AppParameters &parameters);

}  // namespace vigil::events
