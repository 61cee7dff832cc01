// The two ways a message leaves this machine: an SMTP server, or the local
// sendmail program.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>

namespace vigil::desktop::mail {

struct SmtpServer {
  std::string url;  // smtp://host[:port] (STARTTLS) or smtps://host[:port]
  std::string username;  // no login when empty
  std::string password;
  std::string security;  // "none" lets an smtp:// server without login go unencrypted
  // Certificate authorities to trust instead of the system's (a PEM file), for
  // servers with certificates of their own; empty means the system's.
  std::string trustedCertificates;
};

// Sends a message (CRLF lines) from one address to one address, encrypted as
// EncryptionFor requires. Answers nothing when the server accepted it within
// the time-out, else what went wrong.
std::optional<std::string> SendWithSmtp(const SmtpServer &server, const std::string &from,
                                        const std::string &to, const std::string &message,
                                        std::chrono::seconds timeout);

// Hands a message (LF lines, recipients in its headers) to `sendmail -t -i`,
// found in PATH or in extraFolders; true when it ran and answered success
// within the time-out.
bool SendWithSendmail(const std::string &message, std::span<const std::string> extraFolders,
                      std::chrono::seconds timeout);

}  // namespace vigil::desktop::mail
