// Prints what a document shows. On a terminal: each new status line as a line
// of its own, with the countdown updated in place. Into a pipe or a file (a
// log): one line per event (start, change, reaction, error, stop) with an
// ISO 8601 time stamp, and neither the countdown nor the checks in between.
#pragma once

#include "app/my_document.hpp"

#include <cstdio>
#include <optional>
#include <string>

namespace vigil::app {

class StatusPrinter {
 public:
  // prefix names the document when several run in one process (may be empty).
  StatusPrinter(std::FILE *out, bool terminal, std::string prefix);

  bool terminal() const { return terminal_; }
  // A text the countdown puts into the status line: shown in place on a
  // terminal only.
  void countdown(const std::string &text);
  // A line of its own.
  void line(const std::string &text);
  void change(const ChangeReport &report);
  // Ends a line left open by the countdown.
  void finish();

 private:
  // The document's prefix and a text, escaped for the terminal.
  std::string Shown(const std::string &text) const;

  std::FILE *out_;
  bool terminal_;
  std::string prefix_;
  bool lineOpen_ = false;
};

// The line that describes a change.
std::string DescribeChange(const ChangeReport &report);

// What a display state shows as a line: on a terminal, the status line of every
// state; in a log, the start, the stops and the errors only. running tells
// whether a watch ran before the state was shown; stopSignal names the signal
// that stopped the program (empty when none did).
struct ShownState {
  SInt32 state;
  bool running;
  std::string status;
  std::string folder;
  std::string stopSignal;
};
std::optional<std::string> LineForState(const ShownState &shown, bool terminal);

// The current local time as ISO 8601 with its offset from UTC, to the second.
std::string IsoTimeStamp();

}  // namespace vigil::app
