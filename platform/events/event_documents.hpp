// The items an open-documents event names in its direct object: one alias
// record or triple, or a list of them.
#pragma once

#include "platform/core/base_types.h"
#include "platform/events/event_items.hpp"

#include <string>
#include <vector>

namespace vigil::events {

// The paths of the items, in order. errAEDescNotFound without a direct object,
// errAEWrongDataType for an item of another type, or the error of finding an
// item.
OSErr DocumentPathsOfEvent(const std::vector<EventItem> &items, std::vector<std::string> *paths);

}  // namespace vigil::events
