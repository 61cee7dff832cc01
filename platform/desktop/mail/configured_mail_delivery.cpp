#include "platform/desktop/mail/configured_mail_delivery.hpp"

#include "platform/desktop/mail/internet_message.hpp"
#include "platform/desktop/mail/mail_transports.hpp"
#include "platform/xdg/program_search.hpp"
#include "platform/desktop/preferences.hpp"
#include "platform/desktop/terminal_text.hpp"

#include <pwd.h>
#include <unistd.h>

#include <charconv>

namespace vigil::desktop::mail {
namespace {

constexpr int kLongestTimeoutSeconds = 30;

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The user's login name at this host.
std::string DefaultSender() {
  const passwd *entry = getpwuid(getuid());
  const std::string user = entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "user";
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return user + "@localhost";
  return user + "@" + host;
}

std::chrono::seconds Timeout(const std::optional<std::string> &setting) {
  int seconds = kLongestTimeoutSeconds;
  if (setting) {
    const auto [end, error] =
        std::from_chars(setting->data(), setting->data() + setting->size(), seconds);
    if (error != std::errc() || end != setting->data() + setting->size() || seconds < 1) {
      seconds = kLongestTimeoutSeconds;
    }
  }
  return std::chrono::seconds(std::min(seconds, kLongestTimeoutSeconds));
}

// The transport's reason, which reads as a clause, as a sentence of the message.
std::string AsSentence(std::string clause) {
  if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z') clause[0] = char(clause[0] - 'a' + 'A');
  return clause + ".";
}

}  // namespace

ConfiguredMailDelivery::ConfiguredMailDelivery(std::string preferencesPath,
                                               std::vector<std::string> sendmailFolders,
                                               std::string trustedCertificates)
    : preferencesPath_(std::move(preferencesPath)),
      sendmailFolders_(std::move(sendmailFolders)),
      trustedCertificates_(std::move(trustedCertificates)) {}

bool ConfiguredMailDelivery::fail(std::string reason) {
  failureReason_ = std::move(reason) + " The mail settings are read from " + preferencesPath_ + ".";
  return false;
}

bool ConfiguredMailDelivery::deliverMessage(const std::string &body, const std::string &subject,
                                            const std::string &to) {
  failureReason_.clear();
  const Preferences preferences(preferencesPath_);
  const std::string recipient(TrimBlanks(to));
  const std::string sender = preferences.get("mail", "from").value_or(DefaultSender());
  if (!IsMailAddress(recipient)) {
    return fail("The recipient \u201c" + recipient + "\u201d is not an e-mail address.");
  }
  if (!IsMailAddress(sender)) {
    return fail("The sender \u201c" + sender + "\u201d (from in [mail]) is not an e-mail address.");
  }
  const auto timeout = Timeout(preferences.get("mail", "timeout"));
  const std::string waited = std::to_string(timeout.count()) + " seconds";

  MessageFields fields;
  fields.from = sender;
  fields.to = recipient;
  fields.subject = subject;
  fields.body = body;
  fields.date = std::time(nullptr);
  fields.messageId = NewMessageId(sender.substr(sender.rfind('@') + 1));

  const std::string server = preferences.get("mail", "server").value_or("");
  if (server.empty()) {
    if (!xdg::FindProgram("sendmail", sendmailFolders_)) {
      return fail("No mail server is set (server in [mail]) and there is no sendmail program.");
    }
    if (SendWithSendmail(ComposeMessage(fields, "\n"), sendmailFolders_, timeout)) return true;
    return fail("The sendmail program failed or did not finish within " + waited + ".");
  }
  const std::string password = preferences.get("mail", "password").value_or("");
  if (!password.empty() && preferences.readableByOthers() && !warnedAboutExposure_) {
    std::fprintf(warnings_,
                 "vigil: warning: \"%s\" holds a mail password and other users can read it; "
                 "make it readable by its owner only (chmod 600)\n",
                 EscapeForTerminal(preferencesPath_).c_str());
    std::fflush(warnings_);
    warnedAboutExposure_ = true;
  }
  const SmtpServer smtp{server, preferences.get("mail", "username").value_or(""), password,
                        preferences.get("mail", "security").value_or(""), trustedCertificates_};
  if (auto failure = SendWithSmtp(smtp, sender, recipient, ComposeMessage(fields, "\r\n"), timeout)) {
    return fail(AsSentence(std::move(*failure)));
  }
  return true;
}

}  // namespace vigil::desktop::mail
