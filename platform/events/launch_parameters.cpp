/*
 * Builds and reads launch parameters: an AppParameters record marked as a high-level event,
 * followed directly by the event's data bytes. Encoding writes that layout. Decoding returns a
 * view of the bytes after the record.
 */
#include "platform/events/launch_parameters.hpp"

#include <cstring>

namespace vigil::events {
namespace {

constexpr UInt16 kHighLevelEvent = 23;

}  // namespace

std::vector<UInt8> EncodeLaunchParameters(UInt32 eventClass, UInt32 eventID, UInt32 when,
                                          std::span<const UInt8> eventData) {
  AppParameters header{};
  header.theMsgEvent.what = kHighLevelEvent;
  // The event class is stored in message, and the event ID is stored in the bytes of where.
  header.theMsgEvent.message = eventClass;
  header.theMsgEvent.when = when;
  std::memcpy(&header.theMsgEvent.where, &eventID, sizeof eventID);
  header.messageLength = static_cast<UInt32>(eventData.size());
  // The buffer is the record followed by the data, and messageLength counts only the data.
  std::vector<UInt8> bytes(sizeof header + eventData.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  if (!eventData.empty()) std::memcpy(bytes.data() + sizeof header, eventData.data(), eventData.size());
  return bytes;
}

std::optional<std::span<const UInt8>> EventDataOfLaunchParameters(const AppParameters &parameters) {
  if (parameters.theMsgEvent.what != kHighLevelEvent) return std::nullopt;
  // The data is read directly after the record, so the caller's memory must hold the record plus
  // messageLength bytes.
  const auto *data = reinterpret_cast<const UInt8 *>(&parameters + 1);
  return std::span<const UInt8>(data, parameters.messageLength);
}

}  // namespace vigil::events
