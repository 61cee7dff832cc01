// The folder watch document: one per document window. It holds the settings in
// its window's controls, runs at most one watch at a time, checks the folder on
// its interval in two halves half a second apart, sees changes against the
// previous check, reacts to them and shows its state in the button and the
// status line.
#pragma once

#include "app/document_outlets.hpp"
#include "platform/files/folder_change_hints.hpp"
#include "app/folder_snapshot.hpp"
#include "app/watch_history.hpp"
#include "platform/core/base_types.h"
#include "platform/desktop/desktop_services.hpp"
#include "platform/desktop/document.hpp"
#include "platform/desktop/window.hpp"
#include "platform/files/folder_examination.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace vigil::app {

// A boolean of the document: a signed 8-bit value, 0 or not 0.
using DocBool = SInt8;

// Display states of updateUI.
enum DisplayState : SInt32 {
  kDisplayNotAFolder = 0,
  kDisplayTimerFailed = 2,
  kDisplayWaiting = 4,
  kDisplayStoppedByUser = 5,
  kDisplayChecking = 6,
  kDisplayStoppedByDocument = 7,
  // After state 2 at a start, or after the stop at a check whose new interval
  // was refused: says that the interval is longer than a timer can keep.
  kDisplayIntervalTooLong = 8,
};

// What an examination saw, for whoever reports changes (the program without a
// display prints it).
struct ChangeReport {
  std::string folderPath;
  bool itemCountChanged;
  SInt32 itemCount;
  bool modificationDateChanged;
  bool folderMissing;  // not found, or no longer a folder
  // With the contents criterion on: what changed, one line per entry.
  std::vector<std::string> contentChanges = {};
};

class MyDocument : public desktop::Document {
 public:
  explicit MyDocument(desktop::DesktopServices &services);
  ~MyDocument() override;  // ends the watch and its timers
  MyDocument(const MyDocument &) = delete;
  MyDocument &operator=(const MyDocument &) = delete;

  static std::string windowNibName() { return "MyDocument"; }

  // The window layout connects the controls, then the window controller reports
  // that the window has loaded.
  void connectOutlets(const DocumentOutlets &outlets);
  void windowControllerDidLoadNib(desktop::WindowController *controller);

  // Actions. A sender equal to this document marks a stop by the document itself.
  void buttonStartStop(const void *sender);
  void buttonChooseFolder(const void *sender);
  void handleChangeDone(desktop::OpenPanel &panel, SInt32 returnCode, void *contextInfo);
  void buttonRevealFolder(const void *sender);

  // The two halves of a check and the countdown.
  void checkTimerFired(desktop::Timer &timer);
  void checkTimerFiredDelayed(const void *object);
  void updateUITimer(desktop::Timer &timer);

  void updateUI(SInt32 displayState);
  double getTimeIntervalInSeconds();
  void saveUIState();
  void setFileIntoWindow(std::string_view path);
  DocBool hasTargetChanged();
  void handleUserActionsForChangedTarget();
  void sendEMail(const void *sender);
  // Shows a desktop notification of the change, in place of this document's
  // previous one; its action reveals the folder.
  void showNotification();

  // The settings file: saving archives the controls' settings; opening holds
  // the contents until the window has loaded, which then restores them.
  std::vector<std::uint8_t> dataRepresentationOfType(const std::string &type) override;
  bool loadDataRepresentation(const std::vector<std::uint8_t> &data, const std::string &type) override;
  std::vector<std::uint8_t> makeSettingsDataRepresentation();
  void restoreUIStateForDocument(const std::vector<std::uint8_t> &data);

  // Called after every examination of a check that answered changed, before the
  // reactions run.
  void onChangeDetected(std::function<void(const ChangeReport &)> listener) {
    mChangeListener = std::move(listener);
  }

  // Called after every display state shown (updateUI), with the state.
  void onStateShown(std::function<void(SInt32)> listener) { mStateListener = std::move(listener); }

  bool isRunning() const { return mRunning != 0; }
  const WatchHistory &history() const { return mHistory; }
  const DocumentOutlets &outlets() const { return mOutlets; }

 private:
  // Uptime in whole seconds, from the run loop's tick count.
  UInt32 uptimeSeconds() const;
  // Makes both timers; false (after display state 2) when one cannot be made.
  bool scheduleTimers();
  void invalidateTimers();
  // Runs call later on the run loop, unless this document is gone by then or
  // the watch that asked for it has ended.
  void performAfterDelay(double delay, std::function<void()> call);
  // Reveals mFileRef; a failure is shown in an alert that says why.
  void revealFolder();
  void reportRevealFailure(OSStatus status);
  // Records the results of an examination's catalog queries: a failure is shown
  // at the end of the check that first meets it, and while it lasts the
  // countdown carries it too.
  void noteQueryResults(OSErr countResult, OSErr dateResult, OSErr contentsResult = 0);
  // Compares the folder's entries with those of the previous examination.
  OSErr examineContents();
  void compareContents(FolderSnapshot now);
  // What changed, as the lines that follow the folder-changed line of the e-mail.
  std::string changeFacts() const;
  // Adds an event to the history and shows the history in the window.
  void record(const std::string &text, bool change = false);
  // What an examination may move, to tell afterwards whether it saw anything new.
  struct ExaminationMark {
    DocBool itemCountFlag, modDateFlag;
    SInt32 itemCount;
    SInt64 modDate;
    std::size_t contentChanges;
  };
  ExaminationMark examinationMark() const;
  // With a quiet period: whether the reactions to the change just seen wait,
  // because the folder has not yet stayed unchanged for that long.
  bool holdForQuietPeriod(const ExaminationMark &before, bool folderMissing);
  // Finds the watched folder for a check, following an alias or link in its
  // place (which then names the folder from there on); false when there is no
  // folder there.
  bool locateTarget();

  desktop::DesktopServices &mServices;
  DocumentOutlets mOutlets;
  desktop::WindowController *mWindowController = nullptr;
  desktop::Window *mWindow = nullptr;

  // The watched folder.
  FSRef mFileRef{};
  FSSpec mFileSpec{};
  // What each check reads of it.
  files::FolderExamination mExamination;

  // Watch state.
  std::shared_ptr<desktop::Timer> mFolderCheckTimer;
  std::shared_ptr<desktop::Timer> mUIUpdateTimer;
  DocBool mRunning = 0;
  DocBool mCheckInProgress = 0;
  UInt32 mStartTimeSeconds = 0;
  DocBool mFirstTargetCheck = 0;
  SInt32 mLastCheckItemCount = 0;
  SInt32 mCurrentCheckItemCount = 0;
  // The modification date at the file system's full resolution (nanoseconds),
  // so that a change within the same second as the previous check is still seen.
  SInt64 mLastCheckModDate = 0;
  DocBool mItemCountWasDifferent = 0;
  DocBool mModDateWasDifferent = 0;
  // The contents criterion: the entries at the latest examination with it on
  // (none before the first), and what changed since the reactions last ran.
  std::optional<FolderSnapshot> mLastCheckContents;
  // Which entries changed since, on a local folder, and when (uptime seconds)
  // the folder's entries were last all read.
  files::FolderChangeHints mContentHints;
  UInt32 mContentsAllReadAt = 0;
  DocBool mContentsWereDifferent = 0;
  ContentChangeLog mContentChanges;
  // The quiet period: since when (uptime seconds) the folder has stayed as the
  // latest new difference left it, while reactions wait; and whether the
  // examination before found no folder.
  std::optional<UInt32> mQuietSince;
  bool mFolderWasMissing = false;
  double mCheckTimeIntervalSeconds = 0;
  // Why the latest examination could not read the count or the date (empty when
  // both were read), and whether the status line has shown it yet.
  std::string mQueryProblem;
  bool mQueryProblemShown = false;

  // Settings snapshot.
  UInt32 mCheckTimeIntervalUnits = 0;
  DocBool mCheckItemCountChange = 0;
  DocBool mCheckModDateChange = 0;
  DocBool mCheckContentsChange = 0;
  double mQuietPeriodSeconds = 0;
  DocBool mBeepOnChange = 0;
  DocBool mSendEMailOnChange = 0;
  DocBool mRevealTargetOnChange = 0;
  DocBool mStopCheckingForChangesOnChange = 0;
  DocBool mStartWhenDocumentOpened = 0;
  DocBool mOpenFilesOnChange = 0;
  DocBool mShowNotificationOnChange = 0;

  // The loaded file's contents, held from loading until the window has loaded.
  std::optional<std::vector<std::uint8_t>> mDocData;

  // Each watch gets a number, so that a delayed half or a delayed stop made by
  // one watch does nothing to a later one, and nothing once stopped.
  uint64_t mWatchNumber = 0;
  // Expires with the document, so that delayed calls never reach a closed one.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
  std::function<void(const ChangeReport &)> mChangeListener;
  std::function<void(SInt32)> mStateListener;
  // The number of this document's notification on the desktop (0: none yet).
  UInt32 mNotificationNumber = 0;
  WatchHistory mHistory;
  bool mStoppedAfterChange = false;  // the latest watch stopped itself
  // The folder chooser while its sheet is up.
  std::unique_ptr<desktop::OpenPanel> mOpenPanel;
};

}  // namespace vigil::app
