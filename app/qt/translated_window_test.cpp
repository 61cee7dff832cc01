// The window in German (LANGUAGE=de, run so by CTest): the menus, the form,
// the status line, an alert and the e-mail's texts come from the German
// catalog, and every Alt+letter key still reaches one control only.
#include "app/qt/desktop_application.hpp"
#include "app/qt/document_form.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/preferences_window.hpp"
#include "app/qt/qt_test_support.hpp"
#include "platform/desktop/localized_strings.hpp"
#include "tests/support/scoped_environment.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using vigil::qt::DocumentWindow;
namespace testing = vigil::qt::testing;

// Checks the desktop window in German, with LANGUAGE=de set by CTest. init makes new services and
// a new untitled window for each test, and cleanup destroys them, so one test's windows or unsaved
// changes never reach the next. The menus, the form, the status line, the save question, the
// Preferences window and the e-mail texts are compared with the German catalog word for word. The
// last test checks that no Alt+letter key is claimed twice.
class TranslatedWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir &home_ = testing::PrivateHome();
  std::unique_ptr<testing::TestApplication> application_;
  DocumentWindow *window_ = nullptr;

  vigil::qt::DocumentForm &form() { return window_->form(); }

  QStringList menuTitles() {
    QStringList titles;
    for (QAction *menu : window_->menuBar()->actions()) titles << menu->text();
    return titles;
  }

  QStringList labelTexts(const QWidget &parent) {
    QStringList texts;
    for (auto *label : parent.findChildren<QLabel *>()) texts << label->text();
    return texts;
  }

 private slots:
  void init() {
    application_ = std::make_unique<testing::TestApplication>();
    window_ = application_->controller.newDocument();
    // The window must be on screen before its controls are clicked or their texts read.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }

  void cleanup() { application_.reset(); }

  void menusAndFormAreGerman() {
    QCOMPARE(menuTitles(), (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("&Hilfe")}));
    QStringList fileCommands;
    for (QAction *command : window_->menuBar()->actions().constFirst()->menu()->actions()) {
      if (!command->isSeparator()) fileCommands << command->text();
    }
    // Separators are left out, so the list is the commands in menu order; a missing, extra or
    // moved command fails.
    QCOMPARE(fileCommands, (QStringList{QStringLiteral("&Neu"), QStringLiteral("Ö&ffnen\u2026"),
                                        QStringLiteral("&Zuletzt geöffnet"), QStringLiteral("&Speichern"),
                                        QStringLiteral("Speichern &unter\u2026"), QStringLiteral("Beim &Anmelden starten"),
                                        QStringLiteral("S&chließen"),
                                        QStringLiteral("&Beenden")}));
    QCOMPARE(form().startStop->text(), QStringLiteral("Starten"));
    QCOMPARE(form().intervalUnits->currentText(), QStringLiteral("Minuten"));
    QCOMPARE(form().checkModificationDate->text(), QStringLiteral("Änderungsdatu&m"));
    QCOMPARE(form().eMailAddress->accessibleName(), QStringLiteral("E-Mail-Adresse"));
    QStringList groups;
    for (auto *group : form().findChildren<QGroupBox *>()) groups << group->title();
    QCOMPARE(groups, (QStringList{QStringLiteral("Zu überwachender Ordner (Ordner hierher ziehen)"),
                                  QStringLiteral("Prüfung"), QStringLiteral("Wenn sich der Ordner ändert"),
                                  QStringLiteral("Verlauf")}));
    QVERIFY(labelTexts(form()).contains(QStringLiteral("&Pfad:")));
    QVERIFY(labelTexts(form()).contains(QStringLiteral("Zählende Änderungen:")));
  }

  void statusLineAndButtonAreGerman() {
    // A folder that does not exist must be refused with the German status text.
    form().folderPath->setText(QStringLiteral("/no/such/folder"));
    form().startStop->click();
    QCOMPARE(form().status->text(), QStringLiteral("Das Ziel ist ungültig oder kein Ordner."));
    form().folderPath->setText(home_.path());
    form().interval->setText(QStringLiteral("5"));
    // The first unit is seconds, so an interval of 5 reads "5 Sekunden".
    form().intervalUnits->setCurrentIndex(0);
    form().startStop->click();
    QCOMPARE(form().startStop->text(), QStringLiteral("Stoppen"));
    QCOMPARE(form().status->text(), QStringLiteral("Nächste Prüfung in 5 Sekunden."));
    // The third click stops the check the second one started.
    form().startStop->click();
    QCOMPARE(form().status->text(), QStringLiteral("Vom Benutzer angehalten."));
  }

  void askingToSaveIsGerman() {
    // A changed setting makes the document unsaved, so closing asks whether to save.
    form().beep->setChecked(true);
    // Qt's own button texts, such as Cancel, come from Qt's catalogs, which are loaded here.
    vigil::qt::LoadToolkitTranslations();
    QString question, cancel;
    testing::AnswerWhenShown<QMessageBox>([&question, &cancel](QMessageBox *alert) {
      question = alert->text() + QLatin1Char('\n') + alert->informativeText();
      cancel = alert->button(QMessageBox::Cancel)->text();
      alert->button(QMessageBox::Cancel)->click();
    });
    // Cancel keeps the window open and untitled, so its title still starts with the German word
    // for untitled.
    window_->close();
    QVERIFY(window_->windowTitle().startsWith(QStringLiteral("Unbenannt")));
    const QString name = QString::fromStdString(window_->document().displayName());
    QCOMPARE(question, QStringLiteral("Möchten Sie die Änderungen am Dokument \u201e%1\u201c speichern?\n"
                                      "Ihre Änderungen gehen verloren, wenn Sie sie nicht speichern.")
                           .arg(name));
    QCOMPARE(cancel, QStringLiteral("Abbrechen"));  // Qt's own translation
  }

  void preferencesAreGerman() {
    // The Edit menu is the second one, and Preferences is its first command.
    QAction *edit = window_->menuBar()->actions().at(1);
    QCOMPARE(edit->menu()->actions().constFirst()->text(), QStringLiteral("&Einstellungen\u2026"));
    vigil::testing::ScopedEnvironment environment;
    // Without a session bus there is no keyring, so the password field must be disabled and say
    // why.
    environment.withoutSessionBus();  // never the machine's keyring
    // none.ini does not exist, so the window opens with empty settings.
    vigil::qt::PreferencesWindow preferences{vigil::desktop::mail::ConfiguredMailDelivery(home_.filePath(QStringLiteral("none.ini")).toStdString())};
    QCOMPARE(preferences.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(preferences.sendTest->text(), QStringLiteral("&Testnachricht senden"));
    QCOMPARE(preferences.security->itemText(vigil::qt::PreferencesWindow::kNoEncryption),
             QStringLiteral("Keine (nur ein Server auf diesem Rechner)"));
    QVERIFY(labelTexts(preferences).contains(QStringLiteral("&Benutzername:")));
    QVERIFY(!preferences.password->isEnabled());
    QVERIFY(preferences.password->placeholderText().startsWith(QStringLiteral("Es läuft kein Secret Service")));
  }

  void mailTextsAreGerman() {
    using vigil::desktop::LocalizedString;
    // The printf-style placeholders %s and %d must survive translation unchanged.
    QCOMPARE(QString::fromStdString(LocalizedString("FolderChanged")), QStringLiteral("Der Ordner %s hat sich geändert."));
    QCOMPARE(QString::fromStdString(LocalizedString("ItemCountDifferent")), QStringLiteral("Er enthält jetzt %d Objekte."));
    const std::string settings = home_.filePath(QStringLiteral("none.ini")).toStdString();
    vigil::desktop::mail::ConfiguredMailDelivery mail(settings);
    // "nobody" is not an e-mail address, so delivery fails before any server is reached, and the
    // reason names the settings file it read.
    QVERIFY(!mail.deliverMessage("Text", "Subject", "nobody"));
    QCOMPARE(QString::fromStdString(mail.failureReason()),
             QStringLiteral("Der Empfänger \u201enobody\u201c ist keine E-Mail-Adresse. Die Mail-Einstellungen werden aus ") +
                 QString::fromStdString(settings) + QStringLiteral(" gelesen."));
  }

  void everyAltKeyReachesOneControl() {
    // Each conflict lists the key and the texts that claim it, so a failure names them.
    const QStringList conflicts = testing::ConflictingMnemonics(window_);
    QVERIFY2(conflicts.isEmpty(), qPrintable(conflicts.join(QStringLiteral("; "))));
  }
};

QTEST_MAIN(TranslatedWindowTest)
#include "translated_window_test.moc"
