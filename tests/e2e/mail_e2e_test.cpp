// Mail through a real SMTP server on loopback: what it receives, and the
// failures (a refusing server, a silent one, no server at all).
#include "platform/desktop/mail/configured_mail_delivery.hpp"
#include "tests/support/helper_process.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/temp_folder.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileContents;

using vigil::desktop::mail::ConfiguredMailDelivery;
using vigil::testing::HelperProcess;

// Each test writes vigil.ini into its own temporary folder and delivers through
// ConfiguredMailDelivery; the helper server records what it received as files under received/,
// which Received reads back.
class MailServer : public ::testing::Test {
 protected:
  // Starts the server in a mode and points the preferences at it.
  std::string Start(const std::string &mode, const std::string &extraSettings = "") {
    // Assigning server_ releases any earlier HelperProcess, so a test may call Start again to put
    // a server in another mode or with other settings.
    server_ = std::make_unique<HelperProcess>(std::vector<std::string>{
        VIGIL_SYSTEM_PYTHON, VIGIL_E2E_DIR "/smtp_server.py", temp_.Folder("received"), mode});
    // The helper's first line of output is the port it listens on; when no line comes, the
    // settings fall back to port 1, the same port NoServerListening uses for no server at all.
    const auto port = server_->readLine();
    EXPECT_TRUE(port) << "the mail server did not start";
    // extraSettings are appended after the from line, so they stay keys of the [mail] section.
    temp_.File("vigil.ini", "[mail]\nserver = smtp://127.0.0.1:" + port.value_or("1") +
                                "\nfrom = watcher@example.org\n" + extraSettings);
    return port.value_or("");
  }

  // A new delivery is built on every call, so it reads the vigil.ini and trusted_ of that moment;
  // failure_ keeps its reason for the test's messages.
  bool Deliver(const std::string &body, const std::string &subject,
               const std::string &to = "me@example.org") {
    ConfiguredMailDelivery delivery(temp_ / "vigil.ini", {}, trusted_);
    const bool accepted = delivery.deliverMessage(body, subject, to);
    failure_ = delivery.failureReason();
    return accepted;
  }

  std::string Received(const std::string &name) { return FileContents(temp_ / ("received/" + name)); }

  vigil::testing::TempFolder temp_;
  std::unique_ptr<HelperProcess> server_;
  std::string trusted_;  // certificate authorities trusted instead of the system's
  std::string failure_;  // why the latest delivery failed
};

// The body mixes UTF-8, a line holding only a dot and a 120-character line; the received body must
// equal it plus a final newline, so the dot line is not taken as the end of the data and nothing
// is rewrapped.
TEST_F(MailServer, ReceivesAProperMessage) {
  Start("accept");
  const std::string body =
      "Look at this\n\nThe folder \"/data/\xC3\xA9t\xC3\xA9\" has changed.\n\n"
      "The modification date is different.\n"
      ".\n"  // a line of one dot is text, not the end
      "A long line: " + std::string(120, 'x') + " = done";
  const std::string subject = "The folder \"/data/\xC3\xA9t\xC3\xA9\" has changed.";
  ASSERT_TRUE(Deliver(body, subject));
  // The envelope file holds the sender, then the recipient, one per line.
  EXPECT_EQ(Received("envelope"), "watcher@example.org\nme@example.org\n");
  EXPECT_EQ(Received("headers"),
            "Date\nFrom\nTo\nSubject\nMessage-ID\nMIME-Version\nContent-Type\n"
            "Content-Transfer-Encoding\n");
  EXPECT_EQ(Received("subject"), subject);
  EXPECT_EQ(Received("body"), body + "\n");  // a message always ends its last line
  const std::string message = Received("message");
  EXPECT_NE(message.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
  // The non-ASCII subject must arrive as a base64 encoded word, while the recorded subject above
  // is already decoded.
  EXPECT_NE(message.find("Subject: =?UTF-8?B?"), std::string::npos);  // non-ASCII: encoded
}

TEST_F(MailServer, SubjectAndAddressCannotAddHeaders) {
  Start("accept");
  // Each of "\r" and "\n" becomes a space, so "Changed\r\nBcc: ..." arrives as "Changed  Bcc: ..."
  // with two spaces, and no Bcc header is made.
  ASSERT_TRUE(Deliver("Body", "Changed\r\nBcc: everyone@example.org"));
  EXPECT_EQ(Received("subject"), "Changed  Bcc: everyone@example.org");
  EXPECT_EQ(Received("headers").find("Bcc"), std::string::npos);
  // A line break in the address refuses the whole delivery instead of being cleaned.
  EXPECT_FALSE(Deliver("Body", "Changed", "me@example.org\r\nBcc: everyone@example.org"));
}

TEST_F(MailServer, LogsInWithTheConfiguredAccountOverStartTls) {
  // With trusted_ still empty, the server's self-signed certificate is refused, and the missing
  // received/auth file shows no login was sent; the server leaves that certificate at
  // received/certificate.pem, which trusted_ then names.
  Start("tls-login", "username = vigil\npassword = secret\n");
  EXPECT_FALSE(Deliver("Body", "Subject")) << "a self-signed certificate is not trusted";
  EXPECT_FALSE(std::filesystem::exists(temp_ / "received/auth"));
  trusted_ = temp_ / "received/certificate.pem";
  ASSERT_TRUE(Deliver("Body", "Subject")) << failure_;
  EXPECT_EQ(Received("login"), "vigil");
  // A fresh server with the wrong password must refuse the login even though its certificate is
  // trusted.
  Start("tls-login", "username = vigil\npassword = wrong\n");
  trusted_ = temp_ / "received/certificate.pem";
  EXPECT_FALSE(Deliver("Body", "Subject"));
}

// A server that offers no STARTTLS never sees the password, whatever the
// preferences say; the failure says why.
TEST_F(MailServer, ALoginIsNeverSentInClear) {
  // Once with no security key and once with security = none.
  for (const char *security : {"", "security = none\n"}) {
    Start("login", std::string("username = vigil\npassword = secret\n") + security);
    EXPECT_FALSE(Deliver("Body", "Subject")) << security;
    EXPECT_FALSE(std::filesystem::exists(temp_ / "received/auth")) << "the client tried to log in";
    EXPECT_NE(failure_.find("does not offer encryption"), std::string::npos) << failure_;
  }
}

TEST_F(MailServer, RefusedMailIsNotAccepted) {
  // The refusing server records no envelope, so nothing was accepted.
  Start("refuse");
  EXPECT_FALSE(Deliver("Body", "Subject"));
  EXPECT_FALSE(std::filesystem::exists(temp_ / "received/envelope"));
}

TEST_F(MailServer, ASilentServerRunsOutOfTime) {
  // The timeout is two seconds; the elapsed time is printed, not asserted.
  Start("silent", "timeout = 2\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Deliver("Body", "Subject"));
  std::printf("gave up after %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count()));
}

TEST_F(MailServer, NoServerListening) {
  temp_.File("vigil.ini", "[mail]\nserver = smtp://127.0.0.1:1\nfrom = watcher@example.org\n");
  EXPECT_FALSE(Deliver("Body", "Subject"));
  // Port 1 on loopback again, but with an http scheme, which must fail as well.
  temp_.File("vigil.ini", "[mail]\nserver = http://127.0.0.1:1\nfrom = watcher@example.org\n");
  EXPECT_FALSE(Deliver("Body", "Subject"));  // only SMTP URLs are servers
}

}  // namespace
