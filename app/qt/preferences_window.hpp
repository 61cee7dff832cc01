// The Preferences window (Edit > Preferences…): how e-mail messages leave this
// computer. The server, its security, the login name and the sender go to the
// [mail] section of the preferences file; the password goes to the Secret
// Service (the desktop's keyring) and never into the file. A password an older
// setup left in the file is moved to the keyring when the window opens.
#pragma once

#include "platform/desktop/mail/configured_mail_delivery.hpp"
#include "platform/desktop/mail/mail_passwords.hpp"

#include <QDialog>

#include <thread>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vigil::qt {

class PreferencesWindow : public QDialog {
  Q_OBJECT

 public:
  // The choices of the security menu, in its order.
  enum Security { kStartTls, kTls, kNoEncryption };

  // The settings are those of mail's preferences file; the test message goes
  // out as mail would send it.
  explicit PreferencesWindow(const desktop::mail::ConfiguredMailDelivery &mail, QWidget *parent = nullptr);
  // Waits for a test message still on its way (see sendingTestMessage).
  ~PreferencesWindow() override;

  // A test message is on its way: deleting the window now would wait for it.
  bool sendingTestMessage() const { return sending_; }

  // Saves the settings and the password, then closes; stays open with an alert
  // saying why when they are not valid or cannot be stored.
  void accept() override;

  QLineEdit *server;
  QSpinBox *port;
  QComboBox *security;
  QLineEdit *username;
  QLineEdit *password;
  QLineEdit *sender;
  QPushButton *sendTest;
  QLabel *notice;      // the password's move out of the file, when it happened or failed
  QLabel *testResult;  // how the latest test message went
  QDialogButtonBox *buttons;

 signals:
  void testMessageFinished();

 private:
  void load();
  void movePasswordOutOfTheFile();
  // Reads the account's password into the field, or says there is no keyring.
  void showPassword();
  // What is wrong with the fields, if anything, in words for the user.
  QString invalidSettings() const;
  QString serverUrl() const;
  // The [mail] settings the fields hold; the time-out, which no field shows,
  // is left empty.
  desktop::mail::MailSettings fieldSettings() const;
  bool save(QString *why);
  void sendTestMessage();

  desktop::mail::ConfiguredMailDelivery mail_;
  desktop::mail::MailAccount loadedAccount_;  // whose password the field showed
  bool keyringAvailable_ = false;
  int previousSecurity_ = kStartTls;
  bool sending_ = false;
  std::jthread testSender_;
};

}  // namespace vigil::qt
