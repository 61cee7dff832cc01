// The program's queue of posted events.
#include "platform/events/event_queue.h"

#include "platform/core/clock.h"
#include "platform/core/result_codes.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// Once this many events are waiting, PostEvent refuses new ones with queueFull.
constexpr size_t kQueueCapacity = 64;
constexpr UInt32 kEscapeKeyAndCharacter = 0x351B;

// The condition variable is signalled after each post so that WaitNextEvent wakes to recheck its
// mask.
struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<EventRecord> events;
};

Queue &EventQueue() {
  static Queue queue;
  return queue;
}

// Kinds of 16 and above never match, since only the low 16 bits of a mask are tested.
bool InMask(EventMask mask, EventKind kind) { return kind < 16 && (mask & (1u << kind)) != 0; }

// Returned when nothing matches; it still carries the current tick count and key modifiers.
EventRecord NullEvent() {
  return EventRecord{nullEvent, 0, TickCount(), {0, 0},
                     static_cast<EventModifiers>(GetCurrentKeyModifiers())};
}

// The first waiting event in the mask, taken out when asked; under the lock.
bool Find(Queue &queue, EventMask mask, bool remove, EventRecord *event) {
  // Searched oldest first, so events of one kind come out in the order they were posted.
  for (auto it = queue.events.begin(); it != queue.events.end(); ++it) {
    if (!InMask(mask, it->what)) continue;
    if (event != nullptr) *event = *it;
    if (remove) queue.events.erase(it);
    return true;
  }
  return false;
}

}  // namespace

extern "C" OSErr PostEvent(EventKind eventNum, UInt32 eventMsg) {
  const EventRecord event{eventNum, eventMsg, TickCount(), {0, 0},
                          static_cast<EventModifiers>(GetCurrentKeyModifiers())};
  Queue &queue = EventQueue();
  {
    std::lock_guard lock(queue.mutex);
    if (queue.events.size() >= kQueueCapacity) return queueFull;
    queue.events.push_back(event);
  }
  // Notified after the lock is released, so woken waiters need not block on it.
  queue.posted.notify_all();
  return noErr;
}

extern "C" void FlushEvents(EventMask whichMask, EventMask stopMask) {
  Queue &queue = EventQueue();
  std::lock_guard lock(queue.mutex);
  for (auto it = queue.events.begin(); it != queue.events.end();) {
    // Stops at the first event in stopMask, leaving it and everything after it untouched. For
    // example, with whichMask covering all kinds and stopMask only keyDown, just the events before
    // the first keyDown are removed.
    if (InMask(stopMask, it->what)) break;
    it = InMask(whichMask, it->what) ? queue.events.erase(it) : it + 1;
  }
}

extern "C" Boolean EventAvail(EventMask eventMask, EventRecord *theEvent) {
  Queue &queue = EventQueue();
  {
    std::lock_guard lock(queue.mutex);
    if (Find(queue, eventMask, false, theEvent)) return true;
  }
  if (theEvent != nullptr) *theEvent = NullEvent();
  return false;
}

extern "C" Boolean GetNextEvent(EventMask eventMask, EventRecord *theEvent) {
  // A sleep of 0 makes the wait deadline now, so only events already queued are returned.
  return WaitNextEvent(eventMask, theEvent, 0, nullptr);
}

extern "C" Boolean WaitNextEvent(EventMask eventMask, EventRecord *theEvent, UInt32 sleep, void *) {
  Queue &queue = EventQueue();
  {
    std::unique_lock lock(queue.mutex);
    // sleep is in ticks of a sixtieth of a second; 30 ticks gives 500000 microseconds. The UInt64
    // keeps the multiplication from overflowing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(
                                                              UInt64{sleep} * 1'000'000 / 60);
    // wait_until tests the predicate before waiting and on each wakeup, returning true as soon as
    // a matching event is waiting. The event is then removed under the same lock, so no other
    // thread can take it in between.
    if (queue.posted.wait_until(lock, until,
                                [&] { return Find(queue, eventMask, false, nullptr); })) {
      Find(queue, eventMask, true, theEvent);
      return true;
    }
  }
  if (theEvent != nullptr) *theEvent = NullEvent();
  return false;
}

extern "C" Boolean CheckEventQueueForUserCancel(void) {
  Queue &queue = EventQueue();
  std::lock_guard lock(queue.mutex);
  for (const EventRecord &event : queue.events) {
    if (event.what != keyDown && event.what != autoKey) continue;
    if ((event.message & 0xFFFF) == kEscapeKeyAndCharacter) return true;
    // Command-period also counts as a cancel, judged on the character code alone.
    if ((event.modifiers & cmdKey) != 0 && (event.message & charCodeMask) == '.') return true;
  }
  return false;
}
