// Mail delivery as the user configured it in the [mail] section of the
// preferences file (read anew for every message, so edits apply at once):
//
//   server   = smtp://mail.example.org:587   (STARTTLS)
//              or smtps://mail.example.org:465 (TLS from the start)
//   username = login name; no login when absent
//   (its password is kept in the Secret Service; one still written here, as
//   older setups did, is used and warned about when others can read the file)
//   security = none: an smtp:// server without a login may be used unencrypted
//              (a login always needs encryption; loopback servers never do)
//   from     = sender address; else the user's login name at this host
//   timeout  = seconds to wait for delivery, 1 to 30 (30 when absent)
//
// With no server the message goes to the local sendmail program.
#pragma once

#include "platform/desktop/mail_delivery.hpp"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vigil::desktop {
class Preferences;
}

namespace vigil::desktop::mail {

// The [mail] settings as written, without the password.
struct MailSettings {
  std::string server;
  std::string username;
  std::string security;
  std::string from;
  std::string timeout;

  static MailSettings Read(const Preferences &preferences);
};

class ConfiguredMailDelivery : public MailDelivery {
 public:
  // sendmailFolders are searched after PATH: sendmail lives in sbin, which a
  // user's PATH often leaves out.
  // trustedCertificates, when given, replaces the system's certificate
  // authorities (a PEM file): tests trust their own servers with it.
  explicit ConfiguredMailDelivery(std::string preferencesPath,
                                  std::vector<std::string> sendmailFolders = {"/usr/sbin",
                                                                              "/usr/lib"},
                                  std::string trustedCertificates = {});

  // False for a recipient or sender that is not a bare address, and when the
  // server or sendmail refused, failed or ran out of time.
  bool deliverMessage(const std::string &body, const std::string &subject,
                      const std::string &to) override;
  // Delivers with the given settings and password instead of the file's, as
  // the preferences window's test message does before they are saved.
  bool deliverWith(const MailSettings &settings, const std::string &password, const std::string &body,
                   const std::string &subject, const std::string &to);
  std::string failureReason() const override { return failureReason_; }
  const std::string &preferencesPath() const { return preferencesPath_; }
  // Where the warning goes that a password sits in a file others can read
  // (once per delivery object); standard error unless changed.
  void setWarningStream(std::FILE *stream) { warnings_ = stream; }

 private:
  bool fail(std::string reason);
  // Checks the addresses, then sends through the server (asking for the
  // login's password only then) or sendmail.
  bool send(const MailSettings &settings, const std::string &body, const std::string &subject,
            const std::string &to, const std::function<std::optional<std::string>()> &password);
  // The password of the file's login: the file's own (warned about when others
  // may read it), else the Secret Service's. Nothing, after fail(), when the
  // login has none.
  std::optional<std::string> passwordFor(const Preferences &preferences, const MailSettings &settings);

  std::string preferencesPath_;
  std::vector<std::string> sendmailFolders_;
  std::string trustedCertificates_;
  std::string failureReason_;
  std::FILE *warnings_ = stderr;
  bool warnedAboutExposure_ = false;
};

}  // namespace vigil::desktop::mail
