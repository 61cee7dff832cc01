/*
 * Runs the window of one watch document. The constructor puts the form in a scroll area and keeps
 * pointers to its controls as members; load() reads the file, if one is given, then hands the
 * document the addresses of those members, hooks its state changes, connects the buttons and edit
 * tracking, and sets the title and size. When a watch starts or stops, the window locks or unlocks
 * folder editing, takes or drops a lock on the document file and tells the controller. Save, Save
 * As and closing meet in finishSave and the two questions; a close that goes through is reported
 * to the controller, which deletes the window.
 */
#include "app/qt/document_window.hpp"

#include "app/qt/document_controller.hpp"
#include "app/qt/document_form.hpp"
#include "app/qt/drop_box_view.hpp"
#include "app/qt/help_menu.hpp"
#include "app/qt/preferences_window.hpp"
#include "app/qt/qt_desktop_services.hpp"
#include "app/qt/qt_text.hpp"
#include "app/qt/window_geometry.hpp"
#include "app/start_at_login.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

#include <functional>

namespace vigil::qt {
namespace {

// A menu command with the desktop's keys for it; where the desktop binds none
// (Save As in some), the usual key.
void AddCommand(QMenu *menu, const char *text, QKeySequence::StandardKey keys, const char *usualKey,
                std::function<void()> command) {
  // When the desktop binds no keys to the standard key the list stays empty and usualKey, such as
  // "Ctrl+Shift+S", is used instead.
  QAction *action = menu->addAction(LocalizedText(text), std::move(command));
  action->setShortcuts(keys);
  if (action->shortcuts().isEmpty()) action->setShortcut(QKeySequence(QString::fromLatin1(usualKey)));
}

}  // namespace
// form_ is made without a parent; setWidget below hands it to the scroll area, which deletes it
// with the window.
DocumentWindow::DocumentWindow(QtDesktopServices &services, DocumentController &controller)
    : services_(services),
      controller_(controller),
      form_(new DocumentForm),
      scrollArea_(new QScrollArea(this)),
      folderPath_(form_->folderPath),
      chooseFolder_(form_->chooseFolder),
      reveal_(form_->reveal),
      interval_(form_->interval),
      intervalUnits_(form_->intervalUnits),
      checkItemCount_(form_->checkItemCount),
      checkModificationDate_(form_->checkModificationDate),
      checkContents_(form_->checkContents),
      quietPeriod_(form_->quietPeriod),
      showNotification_(form_->showNotification),
      beep_(form_->beep),
      sendEMail_(form_->sendEMail),
      eMailAddress_(form_->eMailAddress),
      eMailMessage_(form_->eMailMessage),
      revealTarget_(form_->revealTarget),
      openFiles_(form_->openFiles),
      openFilePath1_(form_->openFilePath1),
      openFilePath2_(form_->openFilePath2),
      stopChecking_(form_->stopChecking),
      startWhenOpened_(form_->startWhenOpened),
      history_(form_->history),
      status_(form_->status),
      progress_(form_->progress),
      startStop_(form_->startStop),
      box_(std::make_unique<app::DragAndDropBox>(*form_->dropBox, &services.userDefaults())),
      document_(std::make_unique<app::MyDocument>(services)) {
  // The form scrolls where the screen is too small for it (a large scale, a
  // small screen), and the window can be made smaller than the form.
  scrollArea_->setWidget(form_);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setFocusPolicy(Qt::NoFocus);  // Tab goes through the controls alone; each scrolls into view
  setCentralWidget(scrollArea_);
  // The destructor clears this again: box_ is destroyed as a member before the base class deletes
  // the child widgets, so the drop box view outlives the box it points to.
  form_->dropBox->setBox(box_.get());
  buildMenus();
}

DocumentWindow::~DocumentWindow() { form_->dropBox->setBox(nullptr); }

std::optional<std::string> DocumentWindow::load(const std::string &path) {
  // An empty path is a new untitled document: nothing is read and the form keeps its initial
  // values. A read error returns before any wiring.
  if (!path.empty()) {
    if (auto error = document_->readFromFile(path)) return error;
  }
  app::DocumentOutlets outlets;
  // The outlets hold addresses of the member pointers, not the controls themselves, so the
  // document reaches each control through this window.
  outlets.mButtonStart = &startStop_;
  outlets.mStatusTextField = &status_;
  outlets.mFilePathTextField = &folderPath_;
  outlets.mButtonChooseFile = &chooseFolder_;
  outlets.mProgressBar = &progress_;
  outlets.mDragAndDropBox = box_.get();
  outlets.mRevealFolderButton = &reveal_;
  outlets.mCheckItemCountChangeCheckBox = &checkItemCount_;
  outlets.mCheckTimeIntervalTextField = &interval_;
  outlets.mCheckTimeIntervalUnitsPopup = &intervalUnits_;
  outlets.mCheckModificationDateChangeCheckBox = &checkModificationDate_;
  outlets.mSendAnEmailCheckBox = &sendEMail_;
  outlets.mBeepCheckBox = &beep_;
  outlets.mRevealTargetCheckBox = &revealTarget_;
  outlets.mEMailAddressTextField = &eMailAddress_;
  outlets.mEMailMessageTextField = &eMailMessage_;
  outlets.mStopCheckingForChangesCheckBox = &stopChecking_;
  outlets.mCheckBoxOpenFiles = &openFiles_;
  outlets.mCheckBoxStartWhenDocumentOpened = &startWhenOpened_;
  outlets.mOpenFilePath1 = &openFilePath1_;
  outlets.mOpenFilePath2 = &openFilePath2_;
  outlets.mCheckContentsChangeCheckBox = &checkContents_;
  outlets.mQuietPeriodTextField = &quietPeriod_;
  outlets.mShowNotificationCheckBox = &showNotification_;
  outlets.mHistoryTextField = &history_;
  box_->awakeFromNib();
  box_->setTextField(&folderPath_);
  document_->connectOutlets(outlets);
  // Watching covers both waiting for the next check and checking; any other state counts as
  // stopped.
  document_->onStateShown([this](SInt32 state) {
    const bool watching = state == app::kDisplayWaiting || state == app::kDisplayChecking;
    showWatching(watching);
    noteWatching(watching);
    controller_.watchesChanged();
  });
  document_->windowControllerDidLoadNib(this);
  connectActions();
  // Edits count from here on: putting the file's settings back is no edit.
  trackEdits();
  refreshTitle();
  // A document with no remembered geometry, or an untitled one, gets the default size.
  if (!controller_.windowGeometry().restore(this, FromUtf8(document_->fileName()))) resize(defaultSize());
  return std::nullopt;
}

// With a form hint of 500×600, a 16-pixel scroll bar and a 24-pixel menu bar the whole is 516×624;
// on a screen with 1024×600 available the room is 1008×552, giving 516×552, and the form then
// scrolls.
QSize DocumentWindow::defaultSize() const {
  const QSize form = form_->sizeHint();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize whole(form.width() + scrollBar, form.height() + menuBar()->sizeHint().height());
  const QScreen *shown = screen();
  if (shown == nullptr) return whole;
  // Room for the window manager's frame around the window.
  const QSize room = shown->availableGeometry().size() - QSize(16, 48);
  return whole.boundedTo(room);
}

// While watching, the folder cannot be typed, chosen or dropped, so the watched folder does not
// change under a running watch.
void DocumentWindow::showWatching(bool watching) {
  form_->folderPath->setEnabled(!watching);
  form_->chooseFolder->setEnabled(!watching);
  form_->dropBox->setTakesDrops(!watching);
}

// Stopping drops the lock and clears the flag, so the next start tries again; each start asks only
// once, and an untitled document takes no lock.
void DocumentWindow::noteWatching(bool watching) {
  if (!watching) {
    watchLock_.reset();
    watchLockAsked_ = false;
    return;
  }
  if (watchLockAsked_ || document_->fileName().empty()) return;
  watchLockAsked_ = true;
  pid_t holder = 0;
  // On failure holder receives the process id that the message names; the watch itself is not
  // stopped here.
  watchLock_ = app::WatchLock::Take(document_->fileName(), &holder);
  if (watchLock_) return;
  // Shown once the start has finished (it may come while the window loads).
  const QString message = FromUtf8(app::AlreadyWatchedMessage(document_->fileName(), holder));
  QMetaObject::invokeMethod(
      this,
      [this, message] {
        QMessageBox alert(QMessageBox::Warning, LocalizedText("Vigil"),
                          LocalizedText("This document is already being watched."), QMessageBox::Ok, this);
        alert.setTextFormat(Qt::PlainText);
        alert.setInformativeText(message);
        alert.exec();
      },
      Qt::QueuedConnection);
}

// "~/Inbox" becomes the home folder followed by "/Inbox", "notes/a.txt" is taken against the
// current folder, and cleanPath drops "." and ".." parts; empty and absolute paths are left alone.
// Each changed text counts as an edit through trackEdits.
void DocumentWindow::makePathsAbsolute() {
  for (QLineEdit *field : {form_->folderPath, form_->openFilePath1, form_->openFilePath2}) {
    QString path = field->text();
    if (path.isEmpty() || QDir::isAbsolutePath(path)) continue;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
      path = QDir::homePath() + path.mid(1);
    } else {
      path = QDir::current().absoluteFilePath(path);
    }
    field->setText(QDir::cleanPath(path));
  }
}

void DocumentWindow::connectActions() {
  // Finishing an edit in any of the three fields normalizes all three.
  for (QLineEdit *field : {form_->folderPath, form_->openFilePath1, form_->openFilePath2}) {
    connect(field, &QLineEdit::editingFinished, this, [this] { makePathsAbsolute(); });
  }
  connect(form_->startStop, &QPushButton::clicked, this, [this] {
    // Normalized first, so that the document starts the watch on absolute paths.
    makePathsAbsolute();
    document_->buttonStartStop(form_->startStop);
  });
  connect(form_->chooseFolder, &QPushButton::clicked, this,
          [this] { document_->buttonChooseFolder(form_->chooseFolder); });
  connect(form_->reveal, &QPushButton::clicked, this, [this] { document_->buttonRevealFolder(form_->reveal); });
}

// Controls of any other type in settingControls() are passed over and never mark the document
// edited.
void DocumentWindow::trackEdits() {
  for (QWidget *control : form_->settingControls()) {
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
      connect(edit, &QLineEdit::textChanged, this, [this] { markEdited(); });
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
      connect(box, &QCheckBox::toggled, this, [this] { markEdited(); });
    } else if (auto *popup = qobject_cast<QComboBox *>(control)) {
      connect(popup, &QComboBox::currentIndexChanged, this, [this] { markEdited(); });
    }
  }
}

void DocumentWindow::markEdited() {
  document_->updateChangeCount(true);
  refreshTitle();
}

void DocumentWindow::refreshTitle() {
  // Qt shows its modified mark in place of "[*]" while setWindowModified is true; an untitled
  // document sets an empty file path.
  setWindowTitle(FromUtf8(document_->displayName()) + QStringLiteral("[*]"));
  setWindowFilePath(FromUtf8(document_->fileName()));
  setWindowModified(document_->isDocumentEdited());
}

void DocumentWindow::buildMenus() {
  QMenu *file = menuBar()->addMenu(LocalizedText("&File"));
  AddCommand(file, "&New", QKeySequence::New, "Ctrl+N", [this] { controller_.newDocument(); });
  AddCommand(file, "&Open\u2026", QKeySequence::Open, "Ctrl+O", [this] { controller_.runOpenDialog(this); });
  QMenu *recent = file->addMenu(LocalizedText("Open &Recent"));
  // Refilled on every opening, so the submenu shows the list as it is now.
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { controller_.fillRecentMenu(recent); });
  file->addSeparator();
  AddCommand(file, "&Save", QKeySequence::Save, "Ctrl+S", [this] { save(); });
  AddCommand(file, "Save &As\u2026", QKeySequence::SaveAs, "Ctrl+Shift+S", [this] { saveAs(); });
  file->addSeparator();
  addStartAtLoginCommand(file);
  file->addSeparator();
  AddCommand(file, "&Close", QKeySequence::Close, "Ctrl+W", [this] { close(); });
  AddCommand(file, "&Quit", QKeySequence::Quit, "Ctrl+Q", [this] { controller_.quit(); });
  QMenu *edit = menuBar()->addMenu(LocalizedText("E&dit"));
  AddCommand(edit, "&Preferences\u2026", QKeySequence::Preferences, "Ctrl+,", [this] {
    // One at a time; once closed it goes, but only after a test message still
    // on its way, so that closing it never waits for a slow server.
    auto *preferences = new PreferencesWindow(services_.configuredMail(), this);
    preferences->setWindowModality(Qt::ApplicationModal);
    // Deleted only after any test message has finished; while one is still being sent, deletion
    // waits for testMessageFinished.
    connect(preferences, &QDialog::finished, preferences, [preferences] {
      if (!preferences->sendingTestMessage()) {
        preferences->deleteLater();
      } else {
        connect(preferences, &PreferencesWindow::testMessageFinished, preferences, &QObject::deleteLater);
      }
    });
    preferences->open();
  });
  AddHelpMenu(this);
}

void DocumentWindow::addStartAtLoginCommand(QMenu *menu) {
  QAction *command = menu->addAction(LocalizedText("Start at &Login"));
  command->setCheckable(true);
  // Only a saved document can be run at login; the mark shows its entry.
  connect(menu, &QMenu::aboutToShow, command, [this, command] {
    const std::string &file = document_->fileName();
    command->setEnabled(!file.empty());
    command->setChecked(!file.empty() && app::StartsAtLogin(file));
  });
  connect(command, &QAction::triggered, this, [this](bool on) {
    const std::string &file = document_->fileName();
    if (file.empty()) return;
    // Enabling records this program's own executable path for the file.
    const auto error = on ? app::EnableStartAtLogin(file, ToUtf8(QCoreApplication::applicationFilePath()))
                          : app::DisableStartAtLogin(file);
    if (!error) return;
    QMessageBox alert(QMessageBox::Warning, LocalizedText("Vigil"),
                      LocalizedText("The document could not be set to start at login."), QMessageBox::Ok, this);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(FromUtf8(*error));
    alert.exec();
  });
}

bool DocumentWindow::save() {
  makePathsAbsolute();
  // An untitled document has no file to write to, so Save becomes Save As.
  if (document_->fileName().empty()) return saveAs();
  return finishSave(document_->saveDocument());
}

bool DocumentWindow::saveAs() {
  makePathsAbsolute();
  QString proposed = FromUtf8(document_->fileName());
  if (proposed.isEmpty()) {
    // An untitled document is proposed in the documents folder, or in the home folder when that is
    // missing, under its display name with the document extension.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    proposed = folder + QLatin1Char('/') + FromUtf8(document_->displayName()) +
               QLatin1String(desktop::Document::kExtension);
  }
  QFileDialog dialog(this, LocalizedText("Save As"), proposed);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(LocalizedText("Vigil documents (*.vigil)"));
  // mid(1) drops the extension's first character, which the default suffix must leave out.
  dialog.setDefaultSuffix(QString::fromLatin1(desktop::Document::kExtension).mid(1));
  dialog.selectFile(proposed);
  // Cancelling, or choosing nothing, answers false, which a close waiting on this save treats as a
  // cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  return finishSave(document_->saveDocumentAs(ToUtf8(dialog.selectedFiles().constFirst())));
}

bool DocumentWindow::finishSave(const std::optional<std::string> &error) {
  // Refreshed before the error check so that the title shows the name and edited state the
  // document has now, whether or not the write went through.
  refreshTitle();
  if (error) {
    QMessageBox alert(QMessageBox::Warning, LocalizedText("Vigil"),
                      LocalizedText("The document \u201c%s\u201d could not be saved.", document_->displayName()),
                      QMessageBox::Ok, this);
    alert.setTextFormat(Qt::PlainText);  // paths and messages are never markup
    alert.setInformativeText(FromUtf8(*error));
    alert.exec();
    return false;
  }
  // Only a save that succeeded puts the file in the recent documents.
  controller_.noteRecentDocument(FromUtf8(document_->fileName()));
  return true;
}

bool DocumentWindow::askToSaveChanges() {
  QMessageBox question(QMessageBox::Warning, LocalizedText("Vigil"),
                       LocalizedText("Do you want to save the changes you made in the document \u201c%s\u201d?",
                                document_->displayName()),
                       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  question.setTextFormat(Qt::PlainText);
  question.setInformativeText(LocalizedText("Your changes will be lost if you don't save them."));
  question.setDefaultButton(QMessageBox::Save);
  // Escape and the close box give Cancel, which with a failed save keeps the window open.
  switch (question.exec()) {
    case QMessageBox::Save: return save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

// Answers true only for Keep Watching. Stop Watching clicks the start/stop button, so the watch
// ends the same way as from the form, and answers false; a cancel answers false with the watch
// still running.
bool DocumentWindow::askToKeepWatching() {
  QMessageBox question(QMessageBox::Question, LocalizedText("Vigil"),
                       LocalizedText("Keep watching \u201c%s\u201d in the background?", document_->displayName()),
                       QMessageBox::Cancel, this);
  question.setTextFormat(Qt::PlainText);
  question.setInformativeText(LocalizedText(
      "The window comes back from the Vigil icon in the panel, or when you open the document again."));
  QPushButton *keep = question.addButton(LocalizedText("&Keep Watching"), QMessageBox::AcceptRole);
  QPushButton *stop = question.addButton(LocalizedText("&Stop Watching"), QMessageBox::DestructiveRole);
  question.setDefaultButton(keep);
  question.exec();
  if (question.clickedButton() == stop) {
    if (document_->isRunning()) form_->startStop->click();
    return false;
  }
  return question.clickedButton() == keep;
}

void DocumentWindow::closeEvent(QCloseEvent *event) {
  // While the controller closes every window, a running watch gets no question and its window
  // closes.
  if (!controller_.closingAll() && document_->isRunning()) {
    const bool keep = askToKeepWatching();
    // Still running without keep means the question was cancelled; after Stop Watching the watch
    // has ended and the close goes on to the unsaved-changes question.
    if (keep || document_->isRunning()) {  // kept, or the question was cancelled
      event->ignore();
      if (keep) {
        // Remembered before hiding, so the window comes back where it was; the controller then
        // counts it among the background watches.
        controller_.windowGeometry().remember(this, FromUtf8(document_->fileName()));
        hide();
        controller_.watchesChanged();
      }
      return;
    }
  }
  if (document_->isDocumentEdited() && !askToSaveChanges()) {
    event->ignore();
    return;
  }
  event->accept();
  // Remembered before windowClosed, which deletes the window soon after.
  controller_.windowGeometry().remember(this, FromUtf8(document_->fileName()));
  controller_.windowClosed(this);
}

}  // namespace vigil::qt
