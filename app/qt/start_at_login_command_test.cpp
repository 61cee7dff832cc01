// File > Start at Login of a real window: off for an untitled document; for a
// saved one it writes the document's autostart entry and takes it away again.
#include "app/qt/document_form.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/qt_test_support.hpp"
#include "app/start_at_login.hpp"

#include <QFile>
#include <QLineEdit>

namespace testing = vigil::qt::testing;

// Drives File > Start at Login on a real window through one document's life. First, while
// untitled, the command is disabled. Next, once saved, it is enabled and unchecked. Triggering it
// then writes an autostart entry whose Exec line runs this program headless on the document, and
// triggering it again removes the entry. The command's state is read only after the File menu's
// aboutToShow is emitted.
class StartAtLoginCommandTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir &home_ = testing::PrivateHome();

  // The File menu is the first menu of the bar. It is returned through menu so that the test can
  // emit its aboutToShow.
  static QAction *Command(QMainWindow *window, QMenu **menu) {
    *menu = window->menuBar()->actions().constFirst()->menu();
    for (QAction *command : (*menu)->actions()) {
      if (command->text() == QStringLiteral("Start at &Login")) return command;
    }
    return nullptr;
  }

 private slots:
  void writesAndRemovesTheDocumentsEntry() {
    testing::TestApplication application;
    vigil::qt::DocumentWindow *window = application.controller.newDocument();
    QMenu *file = nullptr;
    QAction *command = Command(window, &file);
    QVERIFY(command != nullptr);
    // The command's enabled and checked state is read only after the menu announces it is about to
    // show, as a user opening the menu would cause.
    emit file->aboutToShow();
    QVERIFY(!command->isEnabled());  // untitled: nothing to run yet

    const std::string document = (home_.path() + QStringLiteral("/login.vigil")).toStdString();
    // The folder is set before saving, so the saved document names an existing folder.
    window->form().folderPath->setText(home_.path());
    // nullopt means the save succeeded.
    QCOMPARE(window->document().saveDocumentAs(document), std::nullopt);
    emit file->aboutToShow();
    QVERIFY(command->isEnabled());
    QVERIFY(!command->isChecked());

    command->trigger();
    QVERIFY(vigil::app::StartsAtLogin(document));
    QFile entry(QString::fromStdString(vigil::app::StartAtLoginEntryPath(document)));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // Both the program path and the document path are quoted, so paths with spaces survive.
    QVERIFY(entry.readAll().contains(
        QStringLiteral("Exec=\"%1\" --headless \"%2\"")
            .arg(QCoreApplication::applicationFilePath(), QString::fromStdString(document))
            .toUtf8()));
    emit file->aboutToShow();
    QVERIFY(command->isChecked());

    // The same command is a toggle: a second trigger removes the entry.
    command->trigger();
    QVERIFY(!vigil::app::StartsAtLogin(document));
  }
};

QTEST_MAIN(StartAtLoginCommandTest)
#include "start_at_login_command_test.moc"
