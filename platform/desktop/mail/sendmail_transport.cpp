#include "platform/desktop/child_processes.hpp"
#include "platform/desktop/mail/mail_transports.hpp"
#include "platform/xdg/program_search.hpp"

namespace vigil::desktop::mail {

bool SendWithSendmail(const std::string &message, std::span<const std::string> extraFolders,
                      std::chrono::seconds timeout) {
  const auto program = xdg::FindProgram("sendmail", extraFolders);
  if (!program) return false;
  // -t: the recipients are those of the headers; -i: a line of one dot is text.
  const auto status = RunWithInput(*program, {"sendmail", "-t", "-i"}, message, timeout);
  return status == 0;
}

}  // namespace vigil::desktop::mail
