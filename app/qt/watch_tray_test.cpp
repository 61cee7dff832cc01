// Watches in the background: closing the window of a running watch asks
// whether to keep watching; kept, the window hides, the watch goes on and the
// tray's menu lists it, brings its window back and stops it.
#include "app/qt/document_form.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/qt_test_support.hpp"
#include "app/qt/watch_tray.hpp"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace testing = vigil::qt::testing;
using vigil::qt::DocumentWindow;

class WatchTrayTest : public QObject {
  Q_OBJECT

 private:
  // The folder every watch started by runningWatch observes.
  QTemporaryDir &home_ = testing::PrivateHome();
  std::unique_ptr<testing::TestApplication> application_;

  // Starts the watch the way a user does, by clicking the form's start/stop button after filling
  // in the folder.
  DocumentWindow *runningWatch() {
    DocumentWindow *window = application_->controller.newDocument();
    window->form().folderPath->setText(home_.path());
    window->form().startStop->click();
    return window;
  }

  // Closes the window, answering the question with the button of the text.
  void closeAnswering(DocumentWindow *window, const QString &answer, QString *asked = nullptr) {
    // The handler is set before close because close raises the modal question. A text that matches
    // no button rejects the box instead.
    testing::AnswerWhenShown<QMessageBox>([answer, asked](QMessageBox *question) {
      if (asked != nullptr) *asked = question->text();
      for (QAbstractButton *button : question->buttons()) {
        // Button texts carry their '&' mnemonic, so callers pass "&Keep Watching" and "&Stop
        // Watching".
        if (button->text() == answer) return button->click();
      }
      question->reject();
    });
    window->close();
  }

  // Looks up a command by the watch's display name and the command's text. It returns null when
  // the tray does not list the watch, or lists it without that command.
  QAction *trayCommand(const QString &watch, const QString &text) {
    for (QAction *entry : application_->controller.tray().menu().actions()) {
      if (entry->menu() == nullptr || entry->text() != watch) continue;
      for (QAction *command : entry->menu()->actions()) {
        if (command->text() == text) return command;
      }
    }
    return nullptr;
  }

 private slots:
  // A fresh application per test, so windows and tray state never carry over.
  void init() { application_ = std::make_unique<testing::TestApplication>(); }
  void cleanup() { application_.reset(); }

  void keptWatchHidesAndTheTrayBringsItBackAndStopsIt() {
    QVERIFY(!application_->controller.tray().shown());
    DocumentWindow *window = runningWatch();
    QVERIFY(window->document().isRunning());
    // QTRY_VERIFY waits, since the tray may learn of the watch only once the event loop runs.
    QTRY_VERIFY(application_->controller.tray().shown());
    const QString name = QString::fromStdString(window->document().displayName());

    QCoreApplication::processEvents();  // the tray learns of the watch
    QString asked;
    closeAnswering(window, QStringLiteral("&Keep Watching"), &asked);
    QCOMPARE(asked, QStringLiteral("Keep watching \u201c%1\u201d in the background?").arg(name));
    QVERIFY(window->isHidden());
    QVERIFY(window->document().isRunning());
    // Keeping hides the window but keeps the document open: the controller still holds exactly one
    // window.
    QCOMPARE(application_->controller.windows().size(), size_t{1});

    QAction *show = trayCommand(name, QStringLiteral("Show Window"));
    QVERIFY(show != nullptr);
    show->trigger();
    QVERIFY(window->isVisible());

    QAction *stop = trayCommand(name, QStringLiteral("Stop Watching"));
    QVERIFY(stop != nullptr);
    // Goes through the form's start/stop button, so the watch stops just as from its window.
    stop->trigger();
    QVERIFY(!window->document().isRunning());
    // With no watch running, the tray hides again.
    QTRY_VERIFY(!application_->controller.tray().shown());
  }

  void stoppingFromTheQuestionClosesAndCancellingKeepsTheWindow() {
    DocumentWindow *window = runningWatch();
    // Cancel leaves both the window and the watch as they were.
    closeAnswering(window, QStringLiteral("Cancel"));
    QVERIFY(window->isVisible());
    QVERIFY(window->document().isRunning());

    // Marking the document unedited means only the keep-watching question is asked, so one handler
    // answers it.
    window->document().updateChangeCount(false);
    closeAnswering(window, QStringLiteral("&Stop Watching"));
    QVERIFY(application_->controller.windows().empty());
    QTRY_VERIFY(!application_->controller.tray().shown());
  }

  void quittingClosesRunningWatchesWithoutAsking() {
    DocumentWindow *window = runningWatch();
    window->document().updateChangeCount(false);
    // No handler is registered here, so closeAll must close the running watch without showing any
    // question.
    QVERIFY(application_->controller.closeAll());
    QVERIFY(application_->controller.windows().empty());
  }
};

// Runs every private slot, with init before and cleanup after each.
QTEST_MAIN(WatchTrayTest)
#include "watch_tray_test.moc"
