// The Preferences window with a real Secret Service (gnome-keyring-daemon on a
// private bus) and a real mail server on loopback: reached with keys alone,
// every control named for screen readers, the settings saved to the file and
// the password to the keyring only, a password left in the file moved out with
// a notice, unsafe choices refused, and a test message that logs in.
#include "app/qt/document_window.hpp"
#include "app/qt/preferences_window.hpp"
#include "app/qt/qt_test_support.hpp"
#include "platform/desktop/mail/mail_passwords.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/helper_process.hpp"
#include "tests/support/private_secret_service.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <filesystem>
#include <fstream>

using vigil::desktop::mail::ConfiguredMailDelivery;
using vigil::qt::PreferencesWindow;
using vigil::testing::FileContents;
namespace testing = vigil::qt::testing;

// Drives the Preferences window the way a user would, against a real Secret Service on a private
// bus and a helper mail server on loopback. Before each test, init removes the preferences file,
// writeSettings lays down the starting contents, and each test then reads the file back and looks
// up the keyring through StoredPassword. A test proves the window saved nothing when the file
// stays absent or stays empty. Modal dialogs run their own event loop, so the Escape test, the
// delayed-close test and the refusal alerts are answered from AnswerWhenShown's timer while the
// dialog is up.
class PreferencesWindowTest : public QObject {
  Q_OBJECT

 private:
  // PrivateHome sets the XDG variables when the test object is built, before init asks for
  // DefaultPath, so ini_ lies in the temporary folder and never in the user's own.
  QTemporaryDir &home_ = testing::PrivateHome();
  std::string ini_;

  // The error text is appended to the result, so a failed comparison also shows what the keyring
  // reported. With no entry and no error, the result is "(none)", which the tests use to prove a
  // password is gone.
  static std::string StoredPassword(const std::string &server, const std::string &username) {
    std::string error;
    return vigil::desktop::mail::LookUpMailPassword({server, username}, &error).value_or("(none)") + error;
  }

  // The config folder does not exist yet in the fresh temporary home, so it is made first. trunc
  // replaces any earlier contents, and writeSettings("") leaves an empty file rather than no file.
  void writeSettings(const std::string &contents) {
    std::filesystem::create_directories(std::filesystem::path(ini_).parent_path());
    std::ofstream(ini_, std::ios::trunc) << contents;
  }

  // The window's Edit > Preferences… command, or null.
  static QAction *PreferencesCommand(QMainWindow *window) {
    // Every item of every menu is compared, so when more than one item matches, the last one is
    // returned.
    QAction *command = nullptr;
    for (QAction *menu : window->menuBar()->actions()) {
      for (QAction *item : menu->menu()->actions()) {
        if (item->text() == QStringLiteral("&Preferences\u2026")) command = item;
      }
    }
    return command;
  }

 private slots:
  // One daemon serves the whole test program. If it is not ready, every keyring check would fail
  // later, so the run stops here with the reason.
  void initTestCase() {
    QVERIFY2(vigil::testing::PrivateSecretService::Get(VIGIL_SYSTEM_PYTHON, VIGIL_TESTS_DIR "/support/secret_service.py")
                 .ready(),
             "gnome-keyring-daemon did not start");
  }

  // Removing the file gives each test a start without settings. That is also why checking that the
  // file does not exist proves nothing was written.
  void init() {
    ini_ = vigil::desktop::Preferences::DefaultPath();
    std::filesystem::remove(ini_);
  }

  void opensFromTheEditMenuAndEveryControlIsNamedAndReachedWithTab() {
    testing::TestApplication application;
    auto *window = application.controller.newDocument();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QAction *command = PreferencesCommand(window);
    QVERIFY(command != nullptr);
    QStringList unnamed, reached;
    bool answered = false, escaped = false;
    // Preferences is modal and runs its own loop, so the checks run from the timer while it is up.
    // answered is set only after they are done.
    testing::AnswerWhenShown<PreferencesWindow>(
        [&](PreferencesWindow *preferences) {
          const QList<QWidget *> controls{preferences->server,   preferences->port,   preferences->security,
                                          preferences->username, preferences->password, preferences->sender,
                                          preferences->sendTest};
          for (QWidget *control : controls) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            // A control fails if either its accessible name or its description is empty. Each
            // failure adds its class name, so the list says which kind of control lacks a name.
            if (accessible->text(QAccessible::Name).isEmpty() ||
                accessible->text(QAccessible::Description).isEmpty()) {
              unnamed << control->metaObject()->className();
            }
          }
          // Focus and key presses reach a dialog only once it is the active window.
          QApplication::setActiveWindow(preferences);  // at once, which the offscreen platform may not do
          preferences->server->setFocus();
          // The loop makes at most one press for each control, seven in all, and stops early if
          // nothing has the focus. reached therefore records the Tab order, which is compared in
          // full with the order of the fields.
          for (int tab = 0; tab < controls.size() && QApplication::focusWidget() != nullptr; ++tab) {
            reached << QApplication::focusWidget()->metaObject()->className();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          }
          QTest::keyClick(preferences, Qt::Key_Escape);
          escaped = !preferences->isVisible();
          // If Escape did not close the dialog, done closes it anyway, so the test reports the
          // failure through escaped instead of leaving the dialog up.
          if (!escaped) preferences->done(QDialog::Rejected);
        },
        &answered);
    // The command is reached through its key binding rather than trigger(), so the shortcut itself
    // is tested.
    QTest::keySequence(window, command->shortcut());
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30'000);
    QCOMPARE(unnamed, QStringList());
    QCOMPARE(reached, (QStringList{"QLineEdit", "QSpinBox", "QComboBox", "QLineEdit", "QLineEdit", "QLineEdit",
                                   "QPushButton"}));
    QVERIFY(escaped);
    // Cancelling must not create the preferences file that init removed.
    QVERIFY(!std::filesystem::exists(ini_));  // Escape cancels: nothing written
  }

  // A time-out of 3 in the file bounds how long the test message can wait on the silent server, so
  // the window is deleted within the 30-second wait below.
  void closingWhileATestMessageIsOnItsWayDoesNotWaitForIt() {
    vigil::testing::TempFolder received;
    vigil::testing::HelperProcess silent(std::vector<std::string>{
        VIGIL_SYSTEM_PYTHON, VIGIL_TESTS_DIR "/e2e/smtp_server.py", received.path(), "silent"});
    // The helper prints its port as its first line. No line means it did not start.
    const auto port = silent.readLine();
    QVERIFY2(port.has_value(), "the mail server did not start");
    writeSettings("[mail]\ntimeout = 3\n");
    testing::TestApplication application;
    auto *window = application.controller.newDocument();
    QPointer<PreferencesWindow> shown;
    testing::AnswerWhenShown<PreferencesWindow>([&shown, &port](PreferencesWindow *preferences) {
      preferences->server->setText(QStringLiteral("127.0.0.1"));
      preferences->port->setValue(std::stoi(*port));
      preferences->security->setCurrentIndex(PreferencesWindow::kNoEncryption);
      preferences->sender->setText(QStringLiteral("watcher@example.org"));
      preferences->sendTest->click();
      shown = preferences;
    });
    // Without the command, no dialog appears and the wait below times out.
    if (QAction *command = PreferencesCommand(window)) command->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isNull(), 30'000);
    QVERIFY(shown->sendingTestMessage());
    // reject only hides the window while the message is still being sent.
    shown->reject();
    // Deleting it now would wait for the server; it goes once the message is done.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown.isNull() && !shown->isVisible());
    // Once the message ends, the window must be gone on its own, which turns the QPointer null.
    QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 30'000);
  }

  void savesTheSettingsToTheFileAndThePasswordToTheKeyringOnly() {
    // A comment and another section that the window must keep. The expected file shows them
    // unchanged, followed by a blank line and the new [mail] section.
    writeSettings("# mine\n[defaults]\nkey = value\n");
    {
      PreferencesWindow preferences{ConfiguredMailDelivery(ini_)};
      QVERIFY(preferences.password->isEnabled());
      // The spaces around the name are trimmed: the saved URL and the name shown again are both
      // mail.example.org.
      preferences.server->setText(QStringLiteral(" mail.example.org "));
      preferences.security->setCurrentIndex(PreferencesWindow::kTls);
      QCOMPARE(preferences.port->value(), 465);  // the usual port follows the security
      preferences.username->setText(QStringLiteral("me"));
      // The password has a non-ASCII letter and looks like an ini assignment. It must reach the
      // keyring unchanged and never appear in the file, as the exact contents expected below show.
      preferences.password->setText(QStringLiteral("s\u00e9cret = 1"));
      preferences.sender->setText(QStringLiteral("me@example.org"));
      preferences.accept();
      QCOMPARE(preferences.result(), int(QDialog::Accepted));
    }
    QCOMPARE(FileContents(ini_), std::string("# mine\n[defaults]\nkey = value\n\n[mail]\n"
                                             "server = smtps://mail.example.org:465\nusername = me\n"
                                             "from = me@example.org\n"));
    QCOMPARE(StoredPassword("smtps://mail.example.org:465", "me"), std::string("s\u00e9cret = 1"));

    // Opened again, it shows what was saved; another login takes the password
    // along, and the old login's password is gone.
    PreferencesWindow again{ConfiguredMailDelivery(ini_)};
    // A second window reads back the trimmed host, the security, and the password from the
    // keyring, keyed by server URL and username.
    QCOMPARE(again.server->text(), QStringLiteral("mail.example.org"));
    QCOMPARE(again.security->currentIndex(), int(PreferencesWindow::kTls));
    QCOMPARE(again.password->text(), QStringLiteral("s\u00e9cret = 1"));
    // Nothing was moved out of the file, so no notice is shown.
    QVERIFY(again.notice->isHidden());
    again.username->setText(QStringLiteral("other"));
    again.accept();
    // Saving under another username stores the password under the new key and deletes the entry of
    // the login the window loaded.
    QCOMPARE(StoredPassword("smtps://mail.example.org:465", "other"), std::string("s\u00e9cret = 1"));
    QCOMPARE(StoredPassword("smtps://mail.example.org:465", "me"), std::string("(none)"));
  }

  void movesAPasswordOutOfTheFileWithANotice() {
    // An older file that still holds the password in plain text.
    writeSettings("[mail]\nserver = smtp://old.example.org:587\nusername = old\npassword = in the file\n");
    PreferencesWindow preferences{ConfiguredMailDelivery(ini_)};
    // Opening the window alone does the move: the notice names the file, the password line is gone
    // from the file, and the field and the keyring hold the password.
    QVERIFY(!preferences.notice->isHidden());
    QVERIFY(preferences.notice->text().contains(QStringLiteral("was moved from ") + QString::fromStdString(ini_)));
    QCOMPARE(FileContents(ini_), std::string("[mail]\nserver = smtp://old.example.org:587\nusername = old\n"));
    QCOMPARE(preferences.password->text(), QStringLiteral("in the file"));
    QCOMPARE(StoredPassword("smtp://old.example.org:587", "old"), std::string("in the file"));
  }

  void refusesToSendALoginOrMailToAnotherMachineUnencrypted() {
    // Each case gives the server text, the username, and a fragment the alert's informative text
    // must contain. The cases are a remote host unencrypted, a login unencrypted even on
    // localhost, a name with a space, and a host with a port in it.
    const struct {
      const char *server, *username, *why;
    } cases[] = {
        {"mail.example.org", "", "only a mail server on this computer"},
        {"localhost", "me", "A login needs encryption"},
        {"mail example.org", "", "is not a host name"},
        {"localhost:25", "", "is not a host name"},
    };
    for (const auto &c : cases) {
      // An empty file, so "nothing saved" means it is still empty after the refusal.
      writeSettings("");
      PreferencesWindow preferences{ConfiguredMailDelivery(ini_)};
      preferences.server->setText(QString::fromUtf8(c.server));
      preferences.security->setCurrentIndex(PreferencesWindow::kNoEncryption);
      preferences.username->setText(QString::fromUtf8(c.username));
      QString why;
      // accept shows the alert modally, so the alert is answered from the timer, and its
      // informative text is kept for the check.
      testing::AnswerWhenShown<QMessageBox>([&why](QMessageBox *alert) {
        why = alert->informativeText();
        alert->accept();
      });
      preferences.accept();
      QVERIFY2(why.contains(QString::fromUtf8(c.why)), qPrintable(why));
      QCOMPARE(FileContents(ini_), std::string());  // nothing saved
    }
    // Without a login, a server on this computer may go unencrypted.
    for (const char *host : {"127.0.0.1", "::1", "[::1]"}) {
      writeSettings("");
      PreferencesWindow local{ConfiguredMailDelivery(ini_)};
      local.server->setText(QString::fromUtf8(host));
      local.security->setCurrentIndex(PreferencesWindow::kNoEncryption);
      local.accept();
      const std::string url = host[0] == '1' ? "smtp://127.0.0.1:25" : "smtp://[::1]:25";
      QCOMPARE(FileContents(ini_), "[mail]\nserver = " + url + "\nsecurity = none\n");
    }
  }

  void theTestMessageLogsInWithTheTypedPassword() {
    vigil::testing::TempFolder received;
    vigil::testing::HelperProcess server(std::vector<std::string>{
        VIGIL_SYSTEM_PYTHON, VIGIL_TESTS_DIR "/e2e/smtp_server.py", received.path(), "tls-login"});
    const auto port = server.readLine();
    QVERIFY2(port.has_value(), "the mail server did not start");
    // The certificate.pem in the helper's folder is handed to the delivery for the helper's TLS.
    // The security menu keeps its default choice.
    PreferencesWindow preferences{ConfiguredMailDelivery(ini_, {}, received / "certificate.pem")};
    preferences.server->setText(QStringLiteral("127.0.0.1"));
    preferences.port->setValue(std::stoi(*port));
    preferences.username->setText(QStringLiteral("vigil"));
    preferences.sender->setText(QStringLiteral("watcher@example.org"));

    // The spy is made before the first click, and each wait returns at the next emission, so the
    // two attempts are awaited one after the other.
    QSignalSpy finished(&preferences, &PreferencesWindow::testMessageFinished);
    preferences.password->setText(QStringLiteral("wrong"));
    preferences.sendTest->click();
    // The button is disabled while a message is on its way and enabled again once it ends, as
    // checked at the end.
    QVERIFY(!preferences.sendTest->isEnabled());
    QVERIFY(finished.wait(30'000));
    QVERIFY2(preferences.testResult->text().startsWith(QStringLiteral("The test message could not be sent: ")),
             qPrintable(preferences.testResult->text()));

    preferences.password->setText(QStringLiteral("secret"));
    preferences.sendTest->click();
    QVERIFY(finished.wait(30'000));
    QCOMPARE(preferences.testResult->text(), QStringLiteral("The test message was sent to watcher@example.org."));
    // The helper records what it received: the login name, the envelope's sender and recipient
    // (both the sender address, one per line), and the subject.
    QCOMPARE(FileContents(received / "login"), std::string("vigil"));
    QCOMPARE(FileContents(received / "envelope"), std::string("watcher@example.org\nwatcher@example.org\n"));
    QCOMPARE(FileContents(received / "subject"), std::string("Vigil test message"));
    QVERIFY(preferences.sendTest->isEnabled());
    // Sending a test message uses the fields without writing them to the preferences file.
    QVERIFY(!std::filesystem::exists(ini_));  // trying the settings does not save them
  }
};

QTEST_MAIN(PreferencesWindowTest)
#include "preferences_window_test.moc"
