/*
 * A dialog that edits how Vigil sends e-mail. The server text, port and security choice are
 * combined into one server URL, and load splits a stored URL back into them with PartsOf. The
 * password is held in the desktop keyring under the account (server URL, user name), never in the
 * preferences file. The constructor first moves any password out of that file, then loads the
 * fields, then looks up the password for the loaded account. Saving validates the fields, updates
 * the keyring, then writes the mail keys. A test message is delivered on a background thread, and
 * its result is posted back to the window.
 */
#include "app/qt/preferences_window.hpp"

#include "app/qt/qt_text.hpp"
#include "platform/desktop/mail/internet_message.hpp"
#include "platform/desktop/mail/smtp_security.hpp"
#include "platform/desktop/preferences.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <arpa/inet.h>

namespace vigil::qt {
namespace {

// Indexed directly by the security combo's index, so the order must match its items: STARTTLS,
// TLS, then none.
constexpr int kDefaultPorts[] = {587, 465, 25};  // by PreferencesWindow::Security

// The parts of a server setting "smtp://host:port" or "smtps://host:port".
struct ServerParts {
  QString host;
  int port = 0;
  bool tls = false;
};

ServerParts PartsOf(const QString &url) {
  ServerParts parts;
  QString rest = url;
  if (rest.startsWith(QStringLiteral("smtps://"))) {
    parts.tls = true;
    rest = rest.mid(8);
  } else if (rest.startsWith(QStringLiteral("smtp://"))) {
    rest = rest.mid(7);
  }
  // Drops any path after the authority, so "mx:25/x" becomes "mx:25".
  rest = rest.section(QLatin1Char('/'), 0, 0);
  // The port follows the last colon, unless that colon is inside an IPv6 address.
  const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
  // Example: for "[::1]" the last colon is at index 3 and the "]" at 4, so no port is taken. With
  // no colon both indexes are -1 and the test fails too. A non-numeric tail such as "mx:abc" is
  // kept as part of the host.
  if (colon > rest.lastIndexOf(QLatin1Char(']'))) {
    bool number = false;
    const int port = rest.mid(colon + 1).toInt(&number);
    if (number) {
      parts.port = port;
      rest = rest.left(colon);
    }
  }
  parts.host = rest;
  return parts;
}

// Whether the text names a host: a name or an IPv4 address that can stand in a
// URL as it is, or an IPv6 address, bracketed or not. A colon elsewhere is most
// likely a port typed into the server's field.
bool IsHostName(const QString &host) {
  QString bare = host;
  // Strips the brackets so the address can be parsed.
  if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']'))) bare = bare.mid(1, bare.size() - 2);
  if (bare.contains(QLatin1Char(':'))) {
    in6_addr address{};
    // Any colon means the text must be a full IPv6 address. inet_pton returns 1 only when it
    // parses.
    return inet_pton(AF_INET6, bare.toLatin1().constData(), &address) == 1;
  }
  for (const QChar c : bare) {
    // These characters would end or break the host part of the URL. An empty text passes, which is
    // how an empty server, meaning local sendmail, gets through the check.
    if (c.isSpace() || QStringLiteral("/@?#\\%\"<>[]").contains(c)) return false;
  }
  return true;
}

void Describe(QWidget *control, const char *description) {
  control->setAccessibleDescription(LocalizedText(description));
}

}  // namespace

PreferencesWindow::PreferencesWindow(const desktop::mail::ConfiguredMailDelivery &mail, QWidget *parent)
    : QDialog(parent), mail_(mail) {
  setWindowTitle(LocalizedText("Preferences"));
  auto *sending = new QGroupBox(LocalizedText("Sending e-mail"), this);
  server = new QLineEdit(sending);
  server->setPlaceholderText(LocalizedText("none: the local sendmail program"));
  port = new QSpinBox(sending);
  port->setRange(1, 65535);
  // The constructor starts at STARTTLS's usual port. load then sets the stored one.
  port->setValue(kDefaultPorts[kStartTls]);
  security = new QComboBox(sending);
  security->addItems({LocalizedText("STARTTLS (required)"), LocalizedText("TLS"),
                      LocalizedText("None (a server on this computer only)")});
  username = new QLineEdit(sending);
  username->setPlaceholderText(LocalizedText("no login"));
  password = new QLineEdit(sending);
  password->setEchoMode(QLineEdit::Password);
  sender = new QLineEdit(sending);
  sendTest = new QPushButton(LocalizedText("Send &test message"), sending);
  testResult = new QLabel(sending);
  testResult->setWordWrap(true);
  testResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto *form = new QFormLayout(sending);
  form->addRow(LocalizedText("&Server:"), server);
  form->addRow(LocalizedText("P&ort:"), port);
  form->addRow(LocalizedText("Secu&rity:"), security);
  form->addRow(LocalizedText("&User name:"), username);
  form->addRow(LocalizedText("Pass&word:"), password);
  form->addRow(LocalizedText("Sen&der:"), sender);
  form->addRow(sendTest);
  form->addRow(testResult);

  Describe(server, "The host name of the mail server; empty to hand messages to the local sendmail program.");
  Describe(port, "The port of the mail server: usually 587 with STARTTLS, 465 with TLS.");
  Describe(security, "How the connection to the mail server is encrypted; a login always needs encryption.");
  Describe(username, "The login name at the mail server; empty when it needs no login.");
  Describe(password, "The password of the login, kept in the desktop's keyring.");
  Describe(sender, "The address the messages come from; the test message goes to it too.");
  Describe(sendTest, "Sends a message with these settings to the sender address.");
  testResult->setAccessibleName(LocalizedText("Test message"));
  Describe(testResult, "How the latest test message went.");

  notice = new QLabel(this);
  notice->setWordWrap(true);
  notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notice->setAccessibleName(LocalizedText("Notice"));
  notice->hide();
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(notice);
  layout->addWidget(sending);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesWindow::reject);
  connect(sendTest, &QPushButton::clicked, this, &PreferencesWindow::sendTestMessage);
  // The port follows the security while it is that security's usual one.
  connect(security, &QComboBox::currentIndexChanged, this, [this](int chosen) {
    // Example: with STARTTLS and port 587, choosing TLS moves the port to 465. A port typed by
    // hand, such as 2525, is left alone.
    if (port->value() == kDefaultPorts[previousSecurity_]) port->setValue(kDefaultPorts[chosen]);
    previousSecurity_ = chosen;
  });

  // Runs before load so the keyring lookup happens after any password has left the file.
  // showPassword needs the loadedAccount_ set by load.
  movePasswordOutOfTheFile();
  load();
  showPassword();
}

PreferencesWindow::~PreferencesWindow() = default;  // the sender thread joins

void PreferencesWindow::movePasswordOutOfTheFile() {
  std::string why;
  const auto moved = desktop::mail::MovePasswordFromPreferences(mail_.preferencesPath(), &why);
  if (moved == desktop::mail::PasswordMove::kNothingToMove) return;
  notice->setText(moved == desktop::mail::PasswordMove::kMoved
                      ? LocalizedText("The mail password was moved from %s to the desktop's keyring; "
                                      "the file no longer holds it.",
                                      mail_.preferencesPath())
                      : LocalizedText("The mail password in %s could not be moved to the desktop's keyring, "
                                      "so it stays in the file: ",
                                      mail_.preferencesPath()) +
                            FromUtf8(why));
  notice->show();
}

void PreferencesWindow::load() {
  const desktop::Preferences preferences(mail_.preferencesPath());
  const auto settings = desktop::mail::MailSettings::Read(preferences);
  const ServerParts parts = PartsOf(FromUtf8(settings.server));
  // TLS is carried by the smtps scheme, not by the security key. Only "none" chooses no
  // encryption, and everything else means STARTTLS.
  const int chosen = parts.tls ? kTls : settings.security == "none" ? kNoEncryption : kStartTls;
  // Set before the index changes so the port lambda compares against the loaded choice. The port
  // is set explicitly just after anyway.
  previousSecurity_ = chosen;
  security->setCurrentIndex(chosen);
  server->setText(parts.host);
  port->setValue(parts.port > 0 ? parts.port : kDefaultPorts[chosen]);
  username->setText(FromUtf8(settings.username));
  sender->setText(FromUtf8(settings.from));
  // The account the stored password belongs to. save compares against it to forget a password when
  // the account changes.
  loadedAccount_ = {settings.server, settings.username};
}

void PreferencesWindow::showPassword() {
  std::string why;
  const auto stored = desktop::mail::LookUpMailPassword(loadedAccount_, &why);
  // Any error text counts as no keyring. The field is disabled, and save then leaves the keyring
  // untouched.
  keyringAvailable_ = why.empty();
  if (keyringAvailable_) {
    password->setText(FromUtf8(stored.value_or("")));
    return;
  }
  const QString unavailable = LocalizedText("No Secret Service (desktop keyring) is running, so no password can be stored.");
  password->setEnabled(false);
  password->setPlaceholderText(unavailable);
  password->setAccessibleDescription(unavailable);
  password->setToolTip(FromUtf8(why));
}

QString PreferencesWindow::serverUrl() const {
  const QString host = server->text().trimmed();
  if (host.isEmpty()) return {};
  // An IPv6 address is bracketed in a URL.
  const QString shown = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
  const QString scheme = security->currentIndex() == kTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://");
  return scheme + shown + QLatin1Char(':') + QString::number(port->value());
}

desktop::mail::MailSettings PreferencesWindow::fieldSettings() const {
  return {ToUtf8(serverUrl()), ToUtf8(username->text().trimmed()),
          security->currentIndex() == kNoEncryption ? "none" : "", ToUtf8(sender->text().trimmed()), {}};
}

QString PreferencesWindow::invalidSettings() const {
  const QString host = server->text().trimmed();
  const QString address = sender->text().trimmed();
  // Checked before the empty-host early return, but an empty host passes IsHostName.
  if (!IsHostName(host)) return LocalizedText("The server \u201c%s\u201d is not a host name.", ToUtf8(host));
  if (!address.isEmpty() && !desktop::mail::IsMailAddress(ToUtf8(address))) {
    return LocalizedText("The sender \u201c%s\u201d is not an e-mail address.", ToUtf8(address));
  }
  // An empty host means local sendmail, where security doesn't apply. The rules below cover only
  // an unencrypted server.
  if (host.isEmpty() || security->currentIndex() != kNoEncryption) return {};
  if (!username->text().trimmed().isEmpty()) {
    return LocalizedText("A login needs encryption: choose STARTTLS or TLS.");
  }
  if (!desktop::mail::IsLoopbackHost(ToUtf8(host))) {
    return LocalizedText("Without encryption, only a mail server on this computer can be used.");
  }
  return {};
}

bool PreferencesWindow::save(QString *why) {
  if (QString invalid = invalidSettings(); !invalid.isEmpty()) {
    *why = invalid;
    return false;
  }
  const desktop::mail::MailSettings fields = fieldSettings();
  const desktop::mail::MailAccount now{fields.server, fields.username};
  std::string error;
  if (keyringAvailable_) {
    const std::string typed = ToUtf8(password->text());
    // An empty password, or an account with no user name, removes any stored password instead of
    // storing one.
    const bool kept = typed.empty() || now.username.empty() ? desktop::mail::ForgetMailPassword(now, &error)
                                                             : desktop::mail::StoreMailPassword(now, typed, &error);
    // A password of the account the window opened with goes when the account changes.
    const bool moved = now.server != loadedAccount_.server || now.username != loadedAccount_.username;
    // The old account's password is forgotten only when the server or user name changed. Either
    // failure stops the save before the file is written.
    if (!kept || (moved && !desktop::mail::ForgetMailPassword(loadedAccount_, &error))) {
      *why = LocalizedText("The password could not be stored in the desktop's keyring: %s", error);
      return false;
    }
  }
  desktop::Preferences preferences(mail_.preferencesPath());
  const auto put = [&preferences](const char *key, const std::string &value) {
    // An empty value removes its key, so clearing the server drops it from the file instead of
    // storing an empty string.
    if (value.empty()) {
      preferences.remove("mail", key);
    } else {
      preferences.set("mail", key, value);
    }
  };
  put("server", fields.server);
  put("username", fields.username);
  put("security", fields.security);
  put("from", fields.from);
  if (!preferences.save(&error)) {
    *why = FromUtf8(error);
    return false;
  }
  // The new account becomes the one later saves compare against.
  loadedAccount_ = now;
  return true;
}

void PreferencesWindow::accept() {
  QString why;
  // The dialog stays open on failure so the user can correct the fields.
  if (save(&why)) {
    QDialog::accept();
    return;
  }
  QMessageBox alert(QMessageBox::Warning, LocalizedText("Vigil"), LocalizedText("The preferences could not be saved."),
                    QMessageBox::Ok, this);
  alert.setTextFormat(Qt::PlainText);
  alert.setInformativeText(why);
  alert.exec();
}

void PreferencesWindow::sendTestMessage() {
  if (QString invalid = invalidSettings(); !invalid.isEmpty()) {
    testResult->setText(invalid);
    return;
  }
  desktop::mail::MailSettings settings = fieldSettings();
  // The timeout is not a field, so it is read from the saved preferences.
  settings.timeout =
      desktop::mail::MailSettings::Read(desktop::Preferences(mail_.preferencesPath())).timeout;
  const std::string to = settings.from;
  if (to.empty()) {
    testResult->setText(LocalizedText("Enter the sender address: the test message goes to it."));
    return;
  }
  // Disabled until the result arrives, so only one test runs at a time.
  sendTest->setEnabled(false);
  sending_ = true;
  testResult->setText(LocalizedText("Sending the test message to %s\u2026", to));
  const std::string subject = ToUtf8(LocalizedText("Vigil test message"));
  const std::string body = ToUtf8(LocalizedText("Vigil sent this message to try its mail settings. They work."));
  // Delivery may take up to its time-out; the window stays responsive meanwhile.
  testSender_ = std::jthread([this, settings, typed = ToUtf8(password->text()), subject, body, to,
                              delivery = mail_]() mutable {
    const bool sent = delivery.deliverWith(settings, typed, body, subject, to);
    const QString result = sent ? LocalizedText("The test message was sent to %s.", to)
                                : LocalizedText("The test message could not be sent: %s", delivery.failureReason());
    // Queued onto the window's thread, because widgets may only be changed there.
    QMetaObject::invokeMethod(this, [this, result] {
      testResult->setText(result);
      sendTest->setEnabled(true);
      sending_ = false;
      emit testMessageFinished();
    }, Qt::QueuedConnection);
  });
}

}  // namespace vigil::qt
