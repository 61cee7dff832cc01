// How much encryption an SMTP connection must have before anything is sent: a
// password, and mail that crosses a network, never go in clear unless the user
// asked for that.
#pragma once

#include "platform/desktop/mail/mail_transports.hpp"

#include <string_view>

namespace vigil::desktop::mail {

enum class SmtpEncryption {
  kImplicitTls,    // smtps://: TLS from the first byte
  kRequired,       // STARTTLS, or no delivery at all
  kOpportunistic,  // STARTTLS when the server offers it
};

// smtps:// is TLS from the start. Over smtp://, STARTTLS is required when a
// login is configured (whatever `security` says: the password is never sent in
// clear) and for any server that is not a loopback address, unless `security`
// is "none"; a loopback server without a login gets STARTTLS when it offers it.
SmtpEncryption EncryptionFor(const SmtpServer &server);

// True for "localhost", 127.0.0.0/8 and ::1 (bracketed or not).
bool IsLoopbackHost(std::string_view host);

}  // namespace vigil::desktop::mail
