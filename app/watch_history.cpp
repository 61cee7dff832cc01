/*
 * Keeps a bounded in-memory log of timed events and shows times as local HH:MM:SS text.
 */
#include "app/watch_history.hpp"

namespace vigil::app {

std::string TimeOfDay(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

void WatchHistory::add(const std::string &text) {
  events_.push_back({std::time(nullptr), text});
  // Trims one event per add, so at most kKept (8) stay; the ninth add drops the oldest.
  if (events_.size() > kKept) events_.pop_front();
}

void WatchHistory::addChange(const std::string &text) {
  add(text);
  // The time is taken from the event just added, so the history line and lastChangeTime show the
  // same second.
  lastChange_ = events_.back().when;
}

std::optional<std::string> WatchHistory::lastChangeTime() const {
  if (!lastChange_) return std::nullopt;
  return TimeOfDay(*lastChange_);
}

std::vector<std::string> WatchHistory::lines() const {
  std::vector<std::string> lines;
  for (const Event &event : events_) lines.push_back(TimeOfDay(event.when) + "  " + event.text);
  return lines;
}

}  // namespace vigil::app
