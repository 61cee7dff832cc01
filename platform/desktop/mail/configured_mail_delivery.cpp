/*
 * Sends a short mail message with settings from the mail section of a preferences file, through a
 * local sendmail program when no server is set or over SMTP otherwise. deliverMessage reads the
 * file afresh each time and adds its path to any reason; deliverWith uses given settings and
 * password. Both go through send, which checks both addresses, bounds the timeout, composes the
 * message and picks the transport, asking for the password only when a server is set. A false
 * answer leaves the reason in failureReason_, cleared at the start of each delivery.
 */
#include "platform/desktop/mail/configured_mail_delivery.hpp"

#include "platform/desktop/mail/internet_message.hpp"
#include "platform/desktop/mail/mail_passwords.hpp"
#include "platform/desktop/mail/mail_transports.hpp"
#include "platform/desktop/localized_strings.hpp"
#include "platform/xdg/program_search.hpp"
#include "platform/desktop/preferences.hpp"
#include "platform/desktop/terminal_text.hpp"

#include <pwd.h>
#include <unistd.h>

#include <charconv>

namespace vigil::desktop::mail {
namespace {

// The cap on every time-out, and the value for an empty, unreadable or below-one setting.
constexpr int kLongestTimeoutSeconds = 30;

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // From the first to the last character that is not a space or tab; only blanks give an empty
  // view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The user's login name at this host.
std::string DefaultSender() {
  const passwd *entry = getpwuid(getuid());
  // A fixed user name stands in when the password database has no entry for this user.
  const std::string user = entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "user";
  char host[256] = {};
  // One byte short of the buffer, so a final zero remains even when a long host name is cut.
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return user + "@localhost";
  return user + "@" + host;
}

std::chrono::seconds Timeout(const std::string &setting) {
  int seconds = kLongestTimeoutSeconds;
  if (!setting.empty()) {
    const auto [end, error] =
        std::from_chars(setting.data(), setting.data() + setting.size(), seconds);
    // The whole setting must be a number: "10s", " 10" and "0" fall back to 30 seconds, while "90"
    // is cut to 30 below.
    if (error != std::errc() || end != setting.data() + setting.size() || seconds < 1) {
      seconds = kLongestTimeoutSeconds;
    }
  }
  return std::chrono::seconds(std::min(seconds, kLongestTimeoutSeconds));
}

// The transport's reason, which reads as a clause, as a sentence of the message.
std::string AsSentence(std::string clause) {
  // Only an ASCII lowercase first letter is raised: "connection refused" becomes "Connection
  // refused.".
  if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z') clause[0] = char(clause[0] - 'a' + 'A');
  return clause + ".";
}

}  // namespace

MailSettings MailSettings::Read(const Preferences &preferences) {
  // A key missing from the file reads as empty.
  const auto value = [&preferences](const char *key) { return preferences.get("mail", key).value_or(""); };
  return {value("server"), value("username"), value("security"), value("from"), value("timeout")};
}

ConfiguredMailDelivery::ConfiguredMailDelivery(std::string preferencesPath,
                                               std::vector<std::string> sendmailFolders,
                                               std::string trustedCertificates)
    : preferencesPath_(std::move(preferencesPath)),
      sendmailFolders_(std::move(sendmailFolders)),
      trustedCertificates_(std::move(trustedCertificates)) {}

bool ConfiguredMailDelivery::fail(std::string reason) {
  failureReason_ = std::move(reason);
  return false;
}

std::optional<std::string> ConfiguredMailDelivery::passwordFor(const Preferences &preferences,
                                                               const MailSettings &settings) {
  const std::string inFile = preferences.get("mail", "password").value_or("");
  if (!inFile.empty()) {
    // Printed at most once per delivery object, however many sends follow.
    if (preferences.readableByOthers() && !warnedAboutExposure_) {
      const std::string warning =
          FormatWithString(LocalizedString("warning: \"%s\" holds a mail password and other users can read it; "
                                           "make it readable by its owner only (chmod 600)"),
                           EscapeForTerminal(preferencesPath_));
      std::fprintf(warnings_, "vigil: %s\n", warning.c_str());
      std::fflush(warnings_);
      warnedAboutExposure_ = true;
    }
    return inFile;
  }
  // No login name means no login, so an empty password is answered.
  if (settings.username.empty()) return std::string();
  std::string why;
  if (auto stored = LookUpMailPassword({settings.server, settings.username}, &why)) return stored;
  // An empty why means the lookup worked but found nothing; otherwise why holds the reason it
  // failed.
  if (why.empty()) {
    fail(FormatWithString(LocalizedString("No password for the login \u201c%s\u201d is stored in the Secret Service."),
                          settings.username) +
         " " +
         FormatWithString(LocalizedString("Enter the password for %s in Vigil's preferences (Edit > Preferences\u2026)."),
                          settings.server));
  } else {
    fail(FormatWithString(LocalizedString("The password for the login \u201c%s\u201d cannot be read:"),
                          settings.username) +
         " " + why + ".");
  }
  return std::nullopt;
}

bool ConfiguredMailDelivery::deliverMessage(const std::string &body, const std::string &subject,
                                            const std::string &to) {
  failureReason_.clear();
  const Preferences preferences(preferencesPath_);
  const MailSettings settings = MailSettings::Read(preferences);
  // The lambda runs only if send reaches the SMTP branch, so a sendmail setup never looks up a
  // password or warns about the file.
  if (send(settings, body, subject, to, [&] { return passwordFor(preferences, settings); })) return true;
  // Every failure here comes from the file's settings, so it names the file.
  failureReason_ += " " + FormatWithString(LocalizedString("The mail settings are read from %s."), preferencesPath_);
  return false;
}

bool ConfiguredMailDelivery::deliverWith(const MailSettings &settings, const std::string &password,
                                         const std::string &body, const std::string &subject,
                                         const std::string &to) {
  failureReason_.clear();
  // The given password is used as is, even when empty.
  return send(settings, body, subject, to, [&] { return std::optional(password); });
}

bool ConfiguredMailDelivery::send(const MailSettings &settings, const std::string &body,
                                  const std::string &subject, const std::string &to,
                                  const std::function<std::optional<std::string>()> &password) {
  const std::string recipient(TrimBlanks(to));
  // A from setting overrides the login@host default; either must pass IsMailAddress.
  const std::string sender = settings.from.empty() ? DefaultSender() : settings.from;
  if (!IsMailAddress(recipient)) {
    return fail(FormatWithString(LocalizedString("The recipient \u201c%s\u201d is not an e-mail address."), recipient));
  }
  if (!IsMailAddress(sender)) {
    return fail(
        FormatWithString(LocalizedString("The sender \u201c%s\u201d (from in [mail]) is not an e-mail address."), sender));
  }
  const auto timeout = Timeout(settings.timeout);

  MessageFields fields;
  fields.from = sender;
  fields.to = recipient;
  fields.subject = subject;
  fields.body = body;
  fields.date = std::time(nullptr);
  fields.messageId = NewMessageId(sender.substr(sender.rfind('@') + 1));

  if (settings.server.empty()) {
    if (!xdg::FindProgram("sendmail", sendmailFolders_)) {
      return fail(LocalizedString("No mail server is set (server in [mail]) and there is no sendmail program."));
    }
    // Sendmail gets bare newline line ends; SMTP below gets CR LF.
    if (SendWithSendmail(ComposeMessage(fields, "\n"), sendmailFolders_, timeout)) return true;
    return fail(FormatWithInteger(LocalizedString("The sendmail program failed or did not finish within %d seconds."),
                                  timeout.count()));
  }
  const std::optional<std::string> login = password();
  // passwordFor has already set the reason.
  if (!login) return false;
  const SmtpServer smtp{settings.server, settings.username, *login, settings.security, trustedCertificates_};
  if (auto failure = SendWithSmtp(smtp, sender, recipient, ComposeMessage(fields, "\r\n"), timeout)) {
    // The transport's reason becomes a sentence: "timed out" is passed on as "Timed out.".
    return fail(AsSentence(std::move(*failure)));
  }
  return true;
}

}  // namespace vigil::desktop::mail
