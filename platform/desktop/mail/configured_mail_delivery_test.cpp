// Delivery through the local sendmail program; SMTP servers are end-to-end tests.
#include "platform/desktop/mail/configured_mail_delivery.hpp"

#include "tests/support/file_contents.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileContents;

using vigil::desktop::mail::ConfiguredMailDelivery;

class SendmailDelivery : public ::testing::Test {
 protected:
  SendmailDelivery() {
    // PATH points at an empty folder so that no sendmail on the test machine can be found; only
    // the folders given to the delivery supply one.
    environment_.set("PATH", temp_.Folder("empty-path"));
    // A sendmail that keeps its arguments and the message it was given.
    const std::string program = temp_.File(
        "sbin/sendmail", "#!/bin/sh\necho \"$@\" > \"" + temp_ / "arguments" + "\"\n/bin/cat > \"" +
                             temp_ / "message" + "\"\nexit ${VIGIL_TEST_SENDMAIL_STATUS:-0}\n");
    // The script needs its execute bits to be run as a program.
    chmod(program.c_str(), 0755);
    temp_.File("vigil.ini", "[mail]\nfrom = watcher@example.org\n");
  }

  // Each call makes a new delivery object that reads vigil.ini again, so a test can rewrite the
  // file between deliveries.
  ConfiguredMailDelivery delivery() {
    return ConfiguredMailDelivery(temp_ / "vigil.ini", {temp_ / "sbin"});
  }

  vigil::testing::TempFolder temp_;
  vigil::testing::ScopedEnvironment environment_;
};

TEST_F(SendmailDelivery, HandsTheMessageToSendmail) {
  // The recipient is given with spaces around it; the To header checked below has none.
  ASSERT_TRUE(delivery().deliverMessage("Body\nline", "Subject", " me@example.org "));
  // "-t" makes sendmail take the recipients from the headers, and "-i" keeps a line holding only a
  // dot from ending the message.
  EXPECT_EQ(FileContents(temp_ / "arguments"), "-t -i\n");
  const std::string message = FileContents(temp_ / "message");
  // Sendmail is handed local LF line endings, not the CR LF of SMTP.
  EXPECT_EQ(message.find('\r'), std::string::npos);  // local line endings
  EXPECT_NE(message.find("\nFrom: watcher@example.org\n"), std::string::npos) << message;
  EXPECT_NE(message.find("\nTo: me@example.org\n"), std::string::npos);
  EXPECT_NE(message.find("\nSubject: Subject\n"), std::string::npos);
  // Both addresses here are at example.org, and the message ID ends in that domain.
  EXPECT_NE(message.find("@example.org>\n"), std::string::npos);  // the message ID's domain
  EXPECT_TRUE(message.ends_with("\n\nBody\nline\n")) << message;
}

TEST_F(SendmailDelivery, RefusedOrMissingSendmailOrBadAddressIsNotAccepted) {
  // A line break in the recipient would let it add a Bcc header, so the delivery is refused.
  EXPECT_FALSE(delivery().deliverMessage("Body", "Subject", "me@example.org\nBcc: x@y.z"));
  EXPECT_FALSE(delivery().deliverMessage("Body", "Subject", ""));
  temp_.File("vigil.ini", "[mail]\nfrom = not an address\n");
  EXPECT_FALSE(delivery().deliverMessage("Body", "Subject", "me@example.org"));
  // None of the three refused deliveries created the message file, so the address checks run
  // before sendmail is started.
  EXPECT_FALSE(std::ifstream(temp_ / "message").good());  // nothing reached sendmail

  temp_.File("vigil.ini", "");
  // The script exits with the status from this variable, so 75 makes the fake sendmail report
  // failure after it has read the message.
  environment_.set("VIGIL_TEST_SENDMAIL_STATUS", "75");
  EXPECT_FALSE(delivery().deliverMessage("Body", "Subject", "me@example.org"));
  EXPECT_TRUE(std::ifstream(temp_ / "message").good());  // it was handed over, and refused
  // A folder with no sendmail, together with the empty PATH, leaves nothing to run.
  EXPECT_FALSE(ConfiguredMailDelivery(temp_ / "vigil.ini", {temp_ / "nowhere"})
                   .deliverMessage("Body", "Subject", "me@example.org"));
}

TEST_F(SendmailDelivery, FailureSaysWhyAndNamesTheSettingsFile) {
  struct Case {
    const char *settings;
    const char *to;
    std::vector<std::string> sendmailFolders;
    const char *why;
  } const cases[] = {
      {"", "not an address", {temp_ / "sbin"}, "recipient"},
      {"[mail]\nfrom = nobody\n", "me@example.org", {temp_ / "sbin"}, "sender"},
      {"", "me@example.org", {temp_ / "nowhere"}, "no sendmail program"},
      {"[mail]\nserver = smtp://127.0.0.1:1\ntimeout = 1\n", "me@example.org", {}, "smtp://127.0.0.1:1"},
  };
  for (const Case &c : cases) {
    temp_.File("vigil.ini", c.settings);
    ConfiguredMailDelivery delivery(temp_ / "vigil.ini", c.sendmailFolders);
    EXPECT_FALSE(delivery.deliverMessage("Body", "Subject", c.to));
    const std::string reason = delivery.failureReason();
    EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
    EXPECT_NE(reason.find(temp_ / "vigil.ini"), std::string::npos) << reason;
  }
  environment_.set("VIGIL_TEST_SENDMAIL_STATUS", "75");
  temp_.File("vigil.ini", "");
  // One object is used twice: a successful delivery afterwards has to clear the earlier failure
  // reason.
  ConfiguredMailDelivery refused = delivery();
  EXPECT_FALSE(refused.deliverMessage("Body", "Subject", "me@example.org"));
  EXPECT_NE(refused.failureReason().find("sendmail program failed"), std::string::npos);
  environment_.set("VIGIL_TEST_SENDMAIL_STATUS", "0");
  EXPECT_TRUE(refused.deliverMessage("Body", "Subject", "me@example.org"));
  EXPECT_EQ(refused.failureReason(), "");
}

TEST_F(SendmailDelivery, APasswordOthersCanReadIsWarnedAboutOnce) {
  // No server listens on port 1: delivery fails at once, after the warning.
  const std::string ini = temp_.File(
      "vigil.ini", "[mail]\nserver = smtp://127.0.0.1:1\nusername = me\npassword = secret\n");
  // 0644 and 0640 let other users read the file, so a warning is expected; 0600 lets only the
  // owner read it.
  for (const mode_t mode : {0644, 0640, 0600}) {
    ASSERT_EQ(chmod(ini.c_str(), mode), 0);
    char *text = nullptr;
    size_t size = 0;
    // open_memstream collects the warnings in memory; the buffer can be read only after fclose,
    // and it is then freed with free.
    std::FILE *warnings = open_memstream(&text, &size);
    ConfiguredMailDelivery mail = delivery();
    mail.setWarningStream(warnings);
    EXPECT_FALSE(mail.deliverMessage("Body", "Subject", "me@example.org"));
    // A second failed delivery through the same object must not repeat the warning.
    EXPECT_FALSE(mail.deliverMessage("Body", "Subject", "me@example.org"));
    std::fclose(warnings);
    const std::string warned(text, size);
    std::free(text);
    if (mode == 0600) {
      EXPECT_EQ(warned, "");
    } else {
      EXPECT_EQ(warned, "vigil: warning: \"" + ini +
                            "\" holds a mail password and other users can read it; make it "
                            "readable by its owner only (chmod 600)\n");
    }
  }
}

}  // namespace
