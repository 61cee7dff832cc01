// What a document's watches did in this session: the time of the last reported
// change and the recent events (starts, changes with what changed, reactions
// that failed, stops), each with its local time of day. Kept in memory only.
#pragma once

#include <cstddef>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vigil::app {

class WatchHistory {
 public:
  static constexpr std::size_t kKept = 8;

  // An event at the current time; the oldest goes once more than kKept are held.
  void add(const std::string &text);
  // An event that reports a change, whose time becomes the last change's.
  void addChange(const std::string &text);
  // "HH:MM:SS" of the last reported change; nothing before the first.
  std::optional<std::string> lastChangeTime() const;
  // "HH:MM:SS  text" for each event kept, oldest first.
  std::vector<std::string> lines() const;

 private:
  struct Event {
    std::time_t when;
    std::string text;
  };
  std::deque<Event> events_;
  std::optional<std::time_t> lastChange_;
};

// A time as the history shows it: the local time of day.
std::string TimeOfDay(std::time_t when);

}  // namespace vigil::app
