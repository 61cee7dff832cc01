// The Help menu of a real window: Vigil Help hands the shipped guide to the
// desktop's browser, and About Vigil names the version and the licence.
#include "app/qt/document_window.hpp"
#include "app/qt/help_menu.hpp"
#include "app/qt/qt_test_support.hpp"

#include <QDesktopServices>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

namespace testing = vigil::qt::testing;

// Takes the URLs that would go to the default browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Every URL the desktop tried to open during a test, in order.
  QList<QUrl> opened;
 public slots:
  // Must stay a slot named "open": setUrlHandler calls it by that name.
  void open(const QUrl &url) { opened << url; }
};

class HelpMenuTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir &home_ = testing::PrivateHome();

  // Matches the menu and command texts including their & mnemonic markers. It returns null when
  // the menu or command is missing, so the QVERIFY that follows fails plainly instead of crashing.
  static QAction *HelpCommand(QMainWindow *window, const QString &text) {
    for (QAction *menu : window->menuBar()->actions()) {
      if (menu->text() != QStringLiteral("&Help")) continue;
      for (QAction *command : menu->menu()->actions()) {
        if (command->text() == text) return command;
      }
    }
    return nullptr;
  }

 private slots:
  void vigilHelpOpensTheShippedGuide() {
    testing::TestApplication application;
    auto *window = application.controller.newDocument();
    UrlCatcher browser;
    // Routes file URLs to the catcher, so triggering the command opens no real browser.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    QAction *help = HelpCommand(window, QStringLiteral("Vigil &Help"));
    QVERIFY(help != nullptr);
    QCOMPARE(help->shortcut(), QKeySequence(QKeySequence::HelpContents));
    help->trigger();
    // Removed before any check, so a failing comparison, which leaves the test early, never leaves
    // the handler pointing at the destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(browser.opened.size(), 1);
    // Reading the file proves the URL names an existing guide page, not just some path.
    QFile guide(browser.opened.constFirst().toLocalFile());
    QVERIFY(guide.open(QIODevice::ReadOnly));
    QVERIFY(guide.readAll().contains("<title>Vigil Help</title>"));
  }

  void aboutVigilNamesVersionLicenceAndWebsite() {
    testing::TestApplication application;
    auto *window = application.controller.newDocument();
    QString shown;
    bool answered = false;
    // Registered before the trigger because QMessageBox::about blocks until the box is closed. The
    // callback records the text and closes the box so trigger returns.
    testing::AnswerWhenShown<QMessageBox>(
        [&shown](QMessageBox *about) {
          shown = about->text();
          about->accept();
        },
        &answered);
    QAction *about = HelpCommand(window, QStringLiteral("&About Vigil"));
    QVERIFY(about != nullptr);
    about->trigger();
    QVERIFY(answered);
    // The expected version comes from the test's own build macro, so the check follows the version
    // that was built.
    QVERIFY(shown.contains(QStringLiteral("Vigil " VIGIL_TEST_VERSION)));
    QVERIFY(shown.contains(QStringLiteral("General Public License")));
    QVERIFY(shown.contains(QStringLiteral("href=\"https://")));
  }
};

QTEST_MAIN(HelpMenuTest)
#include "help_menu_test.moc"
