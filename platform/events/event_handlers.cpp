// The program's table of event handlers, keyed by event class and ID.
#include "platform/events/event_handlers.hpp"

#include "platform/core/result_codes.h"

#include <map>
#include <optional>
#include <mutex>
#include <utility>

namespace {

// One installed handler, with the reference constant passed back to it on every call.
struct Entry {
  AEEventHandlerUPP handler;
  SRefCon refcon;
};

// The mutex guards entries. Keys are exact class and ID pairs, and a wildcard is stored as an
// ordinary value.
struct Table {
  std::mutex mutex;
  std::map<std::pair<AEEventClass, AEEventID>, Entry> entries;
};

// A function-local static, so the table is built on first use, with thread-safe initialisation,
// whatever the order of static construction.
Table &HandlerTable() {
  static Table table;
  return table;
}

// The exact pair first, then with a wildcard ID, a wildcard class, both.
std::optional<Entry> Lookup(AEEventClass eventClass, AEEventID eventID) {
  Table &table = HandlerTable();
  std::lock_guard lock(table.mutex);
  // Example: for class X and ID Y, with handlers installed for (X, wildcard) and (wildcard,
  // wildcard), the second key matches first and its handler wins.
  const std::pair<AEEventClass, AEEventID> keys[] = {
      {eventClass, eventID},
      {eventClass, typeWildCard},
      {typeWildCard, eventID},
      {typeWildCard, typeWildCard}};
  for (const auto &key : keys) {
    if (const auto found = table.entries.find(key); found != table.entries.end()) {
      // Returned by value, so the entry stays usable after the lock is released.
      return found->second;
    }
  }
  return std::nullopt;
}

}  // namespace

namespace vigil::events {

OSErr DispatchToHandler(AEEventClass eventClass, AEEventID eventID, const AppleEvent &event,
                        AppleEvent *reply) {
  // Called without the lock held: a handler may install handlers or send events.
  const auto entry = Lookup(eventClass, eventID);
  if (!entry) return errAEEventNotHandled;
  // A caller that passes no reply still gives the handler a valid pointer, to a null descriptor
  // local to this call.
  AppleEvent nullReply{typeNull, nullptr};
  return entry->handler(&event, reply != nullptr ? reply : &nullReply, entry->refcon);
}

}  // namespace vigil::events

extern "C" OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID,
                                       AEEventHandlerUPP handler, SRefCon handlerRefcon,
                                       Boolean) {
  if (handler == nullptr) return paramErr;
  Table &table = HandlerTable();
  std::lock_guard lock(table.mutex);
  // Installing for a pair already present replaces its handler and refcon; the trailing Boolean is
  // ignored.
  table.entries[{theAEEventClass, theAEEventID}] = Entry{handler, handlerRefcon};
  return noErr;
}

extern "C" OSErr AERemoveEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID,
                                      AEEventHandlerUPP handler, Boolean) {
  Table &table = HandlerTable();
  std::lock_guard lock(table.mutex);
  const auto found = table.entries.find({theAEEventClass, theAEEventID});
  // A null handler removes whatever is installed for the pair.
  if (found == table.entries.end() || (handler != nullptr && found->second.handler != handler)) {
    return errAEHandlerNotFound;
  }
  table.entries.erase(found);
  return noErr;
}

extern "C" OSErr AEGetEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID,
                                   AEEventHandlerUPP *handler, SRefCon *handlerRefcon, Boolean) {
  Table &table = HandlerTable();
  std::lock_guard lock(table.mutex);
  // Only the exact pair is matched here, with none of the wildcard fallback that dispatch uses.
  const auto found = table.entries.find({theAEEventClass, theAEEventID});
  if (found == table.entries.end()) return errAEHandlerNotFound;
  if (handler != nullptr) *handler = found->second.handler;
  if (handlerRefcon != nullptr) *handlerRefcon = found->second.refcon;
  return noErr;
}
