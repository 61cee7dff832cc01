#include "app/headless/status_printer.hpp"

#include "platform/desktop/localized_strings.hpp"
#include "platform/desktop/terminal_text.hpp"

#include <ctime>

namespace vigil::app {
namespace {

// The current local time in a strftime format.
std::string Now(const char *format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

std::string ClockTime() { return Now("%H:%M:%S"); }

}  // namespace

std::string IsoTimeStamp() {
  // strftime writes the offset as +hhmm; the extended form of the rest wants +hh:mm.
  std::string stamp = Now("%Y-%m-%dT%H:%M:%S%z");
  if (stamp.size() >= 5) stamp.insert(stamp.size() - 2, ":");
  return stamp;
}

std::string DescribeChange(const ChangeReport &report) {
  using desktop::FormatWithInteger;
  using desktop::FormatWithString;
  using desktop::LocalizedString;
  std::string text = FormatWithString(LocalizedString("Change in %s:"), report.folderPath);
  if (report.folderMissing) return text + LocalizedString(" the folder is missing or no longer a folder.");
  if (report.itemCountChanged) text += FormatWithInteger(LocalizedString(" it now holds %d items"), report.itemCount);
  if (report.itemCountChanged && report.modificationDateChanged) text += ";";
  if (report.modificationDateChanged) text += LocalizedString(" its modification date changed");
  // What changed inside, as a list on the same line (a log has one line per event).
  const char *separator = report.itemCountChanged || report.modificationDateChanged ? "; " : " ";
  for (const std::string &line : report.contentChanges) {
    text += separator + line;
    separator = "; ";
  }
  return text.ends_with('.') ? text : text + ".";
}

std::optional<std::string> LineForState(const ShownState &shown, bool terminal) {
  using desktop::FormatWithString;
  using desktop::LocalizedString;
  const bool stop = shown.state == kDisplayStoppedByUser || shown.state == kDisplayStoppedByDocument;
  if (stop && !shown.stopSignal.empty()) return FormatWithString(LocalizedString("Stopped by %s."), shown.stopSignal);
  if (terminal) {
    if (shown.state == kDisplayTimerFailed) return std::nullopt;  // shows nothing new
    return shown.status;
  }
  switch (shown.state) {
    case kDisplayWaiting:
      // The end of every check shows this state too; only the start is an event.
      if (shown.running) return std::nullopt;
      return FormatWithString(LocalizedString("Started watching %s:"), shown.folder) + " " + shown.status;
    case kDisplayStoppedByUser:
    case kDisplayStoppedByDocument: return LocalizedString("Stopped:") + " " + shown.status;
    case kDisplayNotAFolder:
    case kDisplayIntervalTooLong: return FormatWithString(LocalizedString("Error: %s"), shown.status);
    default: return std::nullopt;  // checking, and a failed timer (its message follows)
  }
}

StatusPrinter::StatusPrinter(std::FILE *out, bool terminal, std::string prefix)
    : out_(out), terminal_(terminal), prefix_(std::move(prefix)) {}

// The document's prefix and a text, which may carry anything a path can hold.
std::string StatusPrinter::Shown(const std::string &text) const {
  return desktop::EscapeForTerminal(prefix_ + text);
}

void StatusPrinter::line(const std::string &text) {
  if (lineOpen_) std::fputs("\r\033[K", out_);
  const std::string stamp = terminal_ ? ClockTime() : IsoTimeStamp();
  std::fprintf(out_, "%s  %s\n", stamp.c_str(), Shown(text).c_str());
  lineOpen_ = false;
  std::fflush(out_);
}

void StatusPrinter::countdown(const std::string &text) {
  if (!terminal_) return;
  std::fprintf(out_, "\r\033[K%s  %s", ClockTime().c_str(), Shown(text).c_str());
  lineOpen_ = true;
  std::fflush(out_);
}

void StatusPrinter::change(const ChangeReport &report) { line(DescribeChange(report)); }

void StatusPrinter::finish() {
  if (lineOpen_) std::fputs("\n", out_);
  lineOpen_ = false;
  std::fflush(out_);
}

}  // namespace vigil::app
