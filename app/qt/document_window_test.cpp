// A real document window on the offscreen platform, driven as a user would:
// typing into the fields, clicking Start and Stop, choosing a folder, moving
// through the controls with Tab, and closing with unsaved changes.
#include "app/qt/document_form.hpp"
#include "app/qt/document_window.hpp"
#include "app/qt/drop_box_view.hpp"
#include "app/qt/qt_test_support.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

using vigil::qt::DocumentWindow;
namespace testing = vigil::qt::testing;

// Each test gets a fresh application from init and one new untitled window in window_; cleanup
// drops the whole application, so no window, watch or dialog carries over to the next test.
class DocumentWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir &home_ = testing::PrivateHome();
  std::unique_ptr<testing::TestApplication> application_;
  // Not deleted here: cleanup resets only application_, and init points this at the window that
  // the new application's controller made.
  DocumentWindow *window_ = nullptr;

  vigil::qt::DocumentForm &form() { return window_->form(); }
  QString status() { return form().status->text(); }

  // Focus comes first so that moving focus away later ends the edit (relativePathsBecomeAbsolute
  // relies on this), and selectAll makes the typed text replace the field's contents instead of
  // being added to them.
  void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }

 private slots:
  void init() {
    application_ = std::make_unique<testing::TestApplication>();
    window_ = application_->controller.newDocument();
    // Clicks and key presses reach a window only once it is exposed, so every test starts after
    // this wait.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }

  void cleanup() {
    application_.reset();
  }

  // Defaults as the layout gives them: an interval of 1 in minutes, which is index 1 of the three
  // units (index 0 is seconds), and checking by item count and by modification date.
  void opensWithTheLayoutsValues() {
    QCOMPARE(form().interval->text(), QStringLiteral("1"));
    QCOMPARE(form().intervalUnits->currentText(), QStringLiteral("minutes"));
    QCOMPARE(form().intervalUnits->count(), 3);
    QVERIFY(form().checkItemCount->isChecked());
    QVERIFY(form().checkModificationDate->isChecked());
    for (QCheckBox *off : {form().beep, form().sendEMail, form().revealTarget, form().openFiles,
                           form().stopChecking, form().startWhenOpened}) {
      QVERIFY(!off->isChecked());
    }
    QCOMPARE(form().startStop->text(), QStringLiteral("Start"));
    QVERIFY(form().progress->isHidden());
    QVERIFY(window_->windowTitle().startsWith(QStringLiteral("Untitled")));
    QVERIFY(!window_->isWindowModified());
  }

  // With 2 seconds the status counts 2, then 1, then shows the check, then returns to 2 for the
  // next round; each step is compared as the window writes it.
  void startsCountsDownChecksAndStops() {
    const QString folder = home_.path() + QStringLiteral("/watched");
    QVERIFY(QDir().mkpath(folder));
    typeInto(form().folderPath, folder);
    typeInto(form().interval, QStringLiteral("2"));
    form().intervalUnits->setFocus();
    // Up moves the pop-up from index 1 (minutes) to index 0 (seconds), so the interval becomes 2
    // seconds.
    QTest::keyClick(form().intervalUnits, Qt::Key_Up);  // minutes to seconds
    QCOMPARE(form().intervalUnits->currentIndex(), 0);
    QVERIFY(window_->isWindowModified());

    QTest::mouseClick(form().startStop, Qt::LeftButton);
    QCOMPARE(form().startStop->text(), QStringLiteral("Stop"));
    QCOMPARE(status(), QStringLiteral("Next check in 2 seconds."));
    // Each one-second step gets a 3000 ms timeout, so a slow offscreen event loop does not fail
    // the test.
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Next check in 1 seconds."), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Checking for target changes\u2026"), 3000);
    QVERIFY(!form().progress->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Next check in 2 seconds."), 3000);
    QVERIFY(form().progress->isHidden());

    QTest::mouseClick(form().startStop, Qt::LeftButton);
    QCOMPARE(form().startStop->text(), QStringLiteral("Start"));
    QCOMPARE(status(), QStringLiteral("Stopped by user."));
    // A countdown timer left running would have changed the status to "Next check in…" within 1200
    // ms.
    QTest::qWait(1200);  // no timer is left to change it
    QCOMPARE(status(), QStringLiteral("Stopped by user."));
  }

  // The folder field, the Choose button and the drop box take no input while a watch runs, but
  // Reveal stays enabled; stopping during a check hides the busy bar at once.
  void whileWatchingTheFolderCannotBeChangedAndStopEndsTheBusyBar() {
    typeInto(form().folderPath, home_.path());
    typeInto(form().interval, QStringLiteral("1"));
    // Index 0 is seconds, so with an interval of 1 the first check comes about a second after
    // Start.
    form().intervalUnits->setCurrentIndex(0);
    const auto folderControlsEnabled = [this](bool enabled) {
      return form().folderPath->isEnabled() == enabled && form().chooseFolder->isEnabled() == enabled &&
             form().dropBox->takesDrops() == enabled;
    };
    QVERIFY(folderControlsEnabled(true));
    QTest::mouseClick(form().startStop, Qt::LeftButton);
    QVERIFY(window_->document().isRunning());
    QVERIFY(folderControlsEnabled(false));
    QVERIFY(form().reveal->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Checking for target changes\u2026"), 3000);
    QVERIFY(folderControlsEnabled(false));
    QVERIFY(!form().progress->isHidden());
    QTest::mouseClick(form().startStop, Qt::LeftButton);  // within the check's half second
    QCOMPARE(status(), QStringLiteral("Stopped by user."));
    QVERIFY(form().progress->isHidden());
    QVERIFY(folderControlsEnabled(true));
    // 700 ms is more than the rest of a check's half second, so anything the stopped check did at
    // its end would show by now.
    QTest::qWait(700);  // the check's late half changes nothing
    QVERIFY(form().progress->isHidden());
    QCOMPARE(status(), QStringLiteral("Stopped by user."));
  }

  // 99999999999 is larger than the 1000000000-second limit the message gives, so no watch starts
  // and the folder field stays enabled.
  void tooLongAnIntervalIsRefusedWithAMessage() {
    typeInto(form().folderPath, home_.path());
    typeInto(form().interval, QStringLiteral("99999999999"));
    QTest::mouseClick(form().startStop, Qt::LeftButton);
    QVERIFY(!window_->document().isRunning());
    QCOMPARE(status(), QStringLiteral("The check interval is too long: the longest is 1000000000 seconds."));
    QVERIFY(form().folderPath->isEnabled());
  }

  // The current folder is switched to home_ so that relative text resolves inside it; ".." is
  // collapsed, so "watched/../in" becomes home_/in.
  void relativePathsBecomeAbsolute() {
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home_.path()));
    typeInto(form().folderPath, QStringLiteral("watched/../in"));
    QTest::keyClick(form().folderPath, Qt::Key_Return);
    QCOMPARE(form().folderPath->text(), home_.path() + QStringLiteral("/in"));
    typeInto(form().openFilePath1, QStringLiteral("~/notes.txt"));
    // setText below does not end an edit, so openFilePath2 is made absolute only by the Start
    // click that follows.
    form().openFilePath2->setFocus();  // leaving the field finishes the edit
    QCOMPARE(form().openFilePath1->text(), QDir::homePath() + QStringLiteral("/notes.txt"));
    form().openFilePath2->setText(QStringLiteral("report.txt"));
    QTest::mouseClick(form().startStop, Qt::LeftButton);  // refused, but the path is made absolute first
    QCOMPARE(form().openFilePath2->text(), home_.path() + QStringLiteral("/report.txt"));
    // The current folder is restored so that later tests do not resolve paths against home_.
    QVERIFY(QDir::setCurrent(current));
  }

  // Three inputs that are not folders (empty text, a plain file, a path that does not exist) all
  // give the same message and leave the watch stopped.
  void refusesToStartWithoutAFolder() {
    const QString file = home_.path() + QStringLiteral("/plain.txt");
    // Opening for writing creates the empty file, so the second case is an existing path that is
    // not a folder.
    QFile(file).open(QIODevice::WriteOnly);
    for (const QString &path : {QString(), file, home_.path() + QStringLiteral("/missing")}) {
      typeInto(form().folderPath, path);
      QTest::mouseClick(form().startStop, Qt::LeftButton);
      QCOMPARE(status(), QStringLiteral("Target is not valid or not a folder."));
      QCOMPARE(form().startStop->text(), QStringLiteral("Start"));
      QVERIFY(!window_->document().isRunning());
    }
  }

  // The units stay at the default minutes, so 0.5 becomes 1 minute and the countdown starts at 60
  // seconds; the second click stops the watch that this started.
  void intervalBelowOneUnitIsRewritten() {
    typeInto(form().folderPath, home_.path());
    typeInto(form().interval, QStringLiteral("0.5"));
    QTest::mouseClick(form().startStop, Qt::LeftButton);
    QCOMPARE(form().interval->text(), QStringLiteral("1"));
    QCOMPARE(status(), QStringLiteral("Next check in 60 seconds."));
    QTest::mouseClick(form().startStop, Qt::LeftButton);
  }

  // Focus moves with Tab only in the active window; each Tab must land on the next widget that
  // form().tabOrder() lists.
  void tabOrderFollowsTheLayout() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    const std::vector<QWidget *> order = form().tabOrder();
    order.front()->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Every control comes before the first control again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), order.front());
  }

  void keyboardMnemonicsReachTheFields() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Alt+E and Alt+P are the mnemonics this test expects for the interval and folder fields.
    QTest::keyClick(window_, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), form().interval);
    QTest::keyClick(window_, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), form().folderPath);
  }

  // The chooser is modal only to its own window, picks folders, opens at the home folder, and
  // marks the document edited once a folder is chosen.
  void chooserIsAWindowModalFolderDialogInTheHomeFolder() {
    const QString folder = home_.path() + QStringLiteral("/chosen");
    QVERIFY(QDir().mkpath(folder));
    QTest::mouseClick(form().chooseFolder, Qt::LeftButton);
    QFileDialog *dialog = testing::VisibleDialog<QFileDialog>();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->parentWidget(), window_);
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    QCOMPARE(dialog->directory().absolutePath(), QDir::homePath());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose a Folder to Watch"));
    dialog->setDirectory(home_.path());
    testing::ChooseInDialog(dialog, folder);
    // The cast reaches QDialog's public accept; the call still goes to the file dialog's own
    // accept, as a click on Choose would.
    static_cast<QDialog *>(dialog)->accept();  // as its Choose button does
    QCOMPARE(form().folderPath->text(), folder);
    QVERIFY(window_->isWindowModified());

    // Cancelling changes nothing.
    QTest::mouseClick(form().chooseFolder, Qt::LeftButton);
    // QTRY_VERIFY waits, since the dialog may show only after the click's event has been handled.
    QTRY_VERIFY(testing::VisibleDialog<QFileDialog>() != nullptr);
    testing::VisibleDialog<QFileDialog>()->reject();
    QCOMPARE(form().folderPath->text(), folder);
  }

  // Cancel leaves the window open and close() false; Discard closes it, and the controller then
  // lists no windows.
  void closingWithChangesAsksWhetherToSave() {
    typeInto(form().eMailAddress, QStringLiteral("someone@example.org"));
    QVERIFY(window_->isWindowModified());

    bool asked = false;
    testing::AnswerWhenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); }, &asked);
    QVERIFY(!window_->close());
    QVERIFY(asked);
    QCOMPARE(application_->controller.windows().size(), size_t{1});

    asked = false;
    testing::AnswerWhenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); },
                                          &asked);
    QVERIFY(window_->close());
    QVERIFY(asked);
    QVERIFY(application_->controller.windows().empty());
  }

  // An unedited document closes straight away with no message box, and the controller forgets the
  // window.
  void closingWithoutChangesAsksNothing() {
    QVERIFY(window_->close());
    QVERIFY(testing::VisibleDialog<QMessageBox>() == nullptr);
    QVERIFY(application_->controller.windows().empty());
  }
};

QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
