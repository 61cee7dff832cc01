// Mail passwords in a real Secret Service (gnome-keyring-daemon on a private
// bus): stored, found, replaced and forgotten; moved out of the preferences
// file; and read by delivery to log in to a real SMTP server on loopback.
#include "platform/desktop/mail/configured_mail_delivery.hpp"
#include "platform/desktop/mail/mail_passwords.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/helper_process.hpp"
#include "tests/support/private_secret_service.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

namespace {

using vigil::desktop::mail::ConfiguredMailDelivery;
using vigil::desktop::mail::ForgetMailPassword;
using vigil::desktop::mail::LookUpMailPassword;
using vigil::desktop::mail::MailAccount;
using vigil::desktop::mail::MovePasswordFromPreferences;
using vigil::desktop::mail::PasswordMove;
using vigil::desktop::mail::StoreMailPassword;
using vigil::testing::FileContents;

// SetUp stops every test at once when the private Secret Service is not ready.
class SecretService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vigil::testing::PrivateSecretService::Get(VIGIL_SYSTEM_PYTHON,
                                                          VIGIL_E2E_DIR "/../support/secret_service.py")
                    .ready())
        << "gnome-keyring-daemon did not start";
  }

  // The password stored for an account, "(none)" when there is none.
  static std::string Stored(const MailAccount &account) {
    // A missing password is an empty result with no error, which is why the error is expected
    // empty even for "(none)".
    std::string error;
    const auto password = LookUpMailPassword(account, &error);
    EXPECT_EQ(error, "");
    return password.value_or("(none)");
  }

  vigil::testing::TempFolder temp_;
};

TEST_F(SecretService, StoresFindsReplacesAndForgetsAPasswordByServerAndLogin) {
  // An account is a server URL together with a login; both together key the password.
  const MailAccount account{"smtp://mail.example.org:587", "me"};
  std::string error;
  ASSERT_TRUE(StoreMailPassword(account, "first secret", &error)) << error;
  EXPECT_EQ(Stored(account), "first secret");
  // Storing again replaces the password, kept exactly, with its non-ASCII letter, '=', ';' and
  // trailing space.
  ASSERT_TRUE(StoreMailPassword(account, "p\xC3\xA4ss = word; ", &error)) << error;
  EXPECT_EQ(Stored(account), "p\xC3\xA4ss = word; ");
  // Another login or another server has a password of its own.
  EXPECT_EQ(Stored({"smtp://mail.example.org:587", "you"}), "(none)");
  // Same host and login, but another scheme and port: a different server.
  EXPECT_EQ(Stored({"smtps://mail.example.org:465", "me"}), "(none)");
  ASSERT_TRUE(ForgetMailPassword(account, &error)) << error;
  EXPECT_EQ(Stored(account), "(none)");
  // A second forget of the same account still succeeds.
  EXPECT_TRUE(ForgetMailPassword(account, &error)) << "forgetting what is not there is no fault";
}

TEST_F(SecretService, APasswordInThePreferencesFileIsMovedToTheKeyring) {
  const std::string ini = temp_.File("vigil.ini",
                                     "# mine\n[mail]\nserver = smtp://mail.example.org:587\n"
                                     "username = mover\npassword = from the file\nfrom = me@example.org\n");
  // Set to 0644 first, so the later 0600 check shows the move itself tightens the permissions.
  chmod(ini.c_str(), 0644);
  std::string error;
  // Only the password line goes; the comment and the other keys stay, in their order.
  EXPECT_EQ(MovePasswordFromPreferences(ini, &error), PasswordMove::kMoved) << error;
  EXPECT_EQ(FileContents(ini),
            "# mine\n[mail]\nserver = smtp://mail.example.org:587\nusername = mover\nfrom = me@example.org\n");
  struct stat status {};
  ASSERT_EQ(stat(ini.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(Stored({"smtp://mail.example.org:587", "mover"}), "from the file");
  // Once moved there is nothing left to move, and a missing file is also nothing to move rather
  // than an error.
  EXPECT_EQ(MovePasswordFromPreferences(ini, &error), PasswordMove::kNothingToMove);
  EXPECT_EQ(MovePasswordFromPreferences(temp_ / "missing.ini", &error), PasswordMove::kNothingToMove);
}

TEST_F(SecretService, DeliveryLogsInWithThePasswordFromTheKeyring) {
  vigil::testing::HelperProcess server(std::vector<std::string>{
      VIGIL_SYSTEM_PYTHON, VIGIL_E2E_DIR "/smtp_server.py", temp_.Folder("received"), "tls-login"});
  const auto port = server.readLine();
  ASSERT_TRUE(port) << "the mail server did not start";
  const std::string url = "smtp://127.0.0.1:" + *port;
  temp_.File("vigil.ini", "[mail]\nserver = " + url + "\nusername = vigil\nfrom = watcher@example.org\n");
  // One delivery is used for both attempts, so the password is looked up at delivery time, not
  // when the delivery is built.
  ConfiguredMailDelivery delivery(temp_ / "vigil.ini", {}, temp_ / "received/certificate.pem");

  EXPECT_FALSE(delivery.deliverMessage("Body", "Subject", "me@example.org"));
  // The reason names the login in curly quotes and the server URL.
  EXPECT_NE(delivery.failureReason().find("No password for the login \u201cvigil\u201d is stored in the Secret "
                                          "Service. Enter the password for " + url + " in Vigil's preferences"),
            std::string::npos)
      << delivery.failureReason();
  // Without a password the client never tries to log in.
  EXPECT_FALSE(std::filesystem::exists(temp_ / "received/auth"));

  std::string error;
  ASSERT_TRUE(StoreMailPassword({url, "vigil"}, "secret", &error)) << error;
  ASSERT_TRUE(delivery.deliverMessage("Body", "Subject", "me@example.org")) << delivery.failureReason();
  EXPECT_EQ(FileContents(temp_ / "received/login"), "vigil");
  EXPECT_EQ(FileContents(temp_ / "received/envelope"), "watcher@example.org\nme@example.org\n");
}

// Run in a program of its own (a death test that starts the test program
// again), which has never met a bus: the library keeps its first.
TEST(NoSecretService, SaysWhyAPasswordCannotBeLookedUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code is 0 only when no password is found and the error mentions the Secret Service;
  // stderr must also show the form "Secret Service answered: ...".
  EXPECT_EXIT(
      {
        vigil::testing::ScopedEnvironment environment;
        environment.withoutSessionBus();
        std::string error;
        const bool found = LookUpMailPassword({"smtp://mail.example.org", "me"}, &error).has_value();
        std::fprintf(stderr, "%s\n", error.c_str());
        std::_Exit(!found && error.find("Secret Service") != std::string::npos ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Secret Service answered: .+");
}

}  // namespace
