#include "platform/desktop/alert_presenter.hpp"

#include "platform/desktop/terminal_text.hpp"

#include <algorithm>
#include <string_view>

namespace vigil::desktop {

void StreamAlertPresenter::runAlertPanel(const std::string &title, const std::string &message,
                                         const std::string &) {
  // Each line of the message is escaped on its own: its line breaks are layout.
  std::string shown = EscapeForTerminal(title) + "\n";
  for (size_t start = 0; start <= message.size();) {
    const size_t end = std::min(message.find('\n', start), message.size());
    shown += EscapeForTerminal(std::string_view(message).substr(start, end - start)) + "\n";
    start = end + 1;
  }
  std::fputs(shown.c_str(), stream_);
  std::fflush(stream_);
}

}  // namespace vigil::desktop
