// Which SMTP connections must be encrypted; the connections themselves are
// end-to-end tests against real servers.
#include "platform/desktop/mail/smtp_security.hpp"

#include <gtest/gtest.h>

namespace {

using vigil::desktop::mail::EncryptionFor;
using vigil::desktop::mail::IsLoopbackHost;
using vigil::desktop::mail::SmtpEncryption;
using vigil::desktop::mail::SmtpServer;

SmtpServer Server(std::string url, std::string username = "", std::string password = "",
                  std::string security = "") {
  return {std::move(url), std::move(username), std::move(password), std::move(security), ""};
}

TEST(SmtpSecurity, LoginsAndOtherMachinesNeedEncryption) {
  struct Case {
    SmtpServer server;
    SmtpEncryption expected;
  } cases[] = {
      {Server("smtps://mail.example.org"), SmtpEncryption::kImplicitTls},
      {Server("smtps://127.0.0.1", "me", "secret"), SmtpEncryption::kImplicitTls},
      {Server("smtp://mail.example.org:587"), SmtpEncryption::kRequired},
      {Server("smtp://10.0.0.1"), SmtpEncryption::kRequired},
      {Server("smtp://127.0.0.1.example.org"), SmtpEncryption::kRequired},
      {Server("smtp://mail.example.org", "", "", "none"), SmtpEncryption::kOpportunistic},
      {Server("smtp://mail.example.org", "", "", "None"), SmtpEncryption::kRequired},
      {Server("smtp://127.0.0.1:2525"), SmtpEncryption::kOpportunistic},
      {Server("smtp://localhost"), SmtpEncryption::kOpportunistic},
      {Server("smtp://[::1]:25"), SmtpEncryption::kOpportunistic},
      {Server("smtp://127.0.0.1", "me", "secret"), SmtpEncryption::kRequired},
      {Server("smtp://127.0.0.1", "", "secret"), SmtpEncryption::kRequired},
      {Server("smtp://mail.example.org", "me", "secret", "none"), SmtpEncryption::kRequired},
      {Server("smtp://not a url"), SmtpEncryption::kRequired},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(EncryptionFor(c.server), c.expected) << c.server.url << " " << c.server.security;
  }
}

TEST(SmtpSecurity, LoopbackHosts) {
  for (const char *host : {"localhost", "127.0.0.1", "127.1.2.3", "::1", "[::1]", "0:0:0:0:0:0:0:1"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  for (const char *host : {"", "128.0.0.1", "10.0.0.1", "::2", "localhost.example.org", "[::1"}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
}

}  // namespace
