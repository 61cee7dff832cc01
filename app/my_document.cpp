/*
 * Runs one window's folder watch. The start action reads the path and settings from the controls,
 * takes a baseline examination and schedules two run-loop timers: one for checks and one for the
 * countdown. Each check shows the busy state first. Half a second later it re-reads the interval,
 * examines the folder by item count, modification date and entries, and compares the results with
 * the previous examination. A change that outlasts the optional quiet period is recorded, passed
 * to the change listener and answered by the chosen reactions, which then clear the change flags.
 * Saving archives the controls; opening holds the bytes until the window has loaded.
 */
#include "app/my_document.hpp"

#include "app/document_settings.hpp"
#include "lib/files/folder_catalog.h"
#include "lib/files/reveal.h"
#include "platform/core/result_codes.h"
#include "platform/core/saturating_conversion.hpp"
#include "platform/desktop/file_existence.hpp"
#include "platform/desktop/localized_strings.hpp"
#include "platform/desktop/archive/typedstream_reader.hpp"
#include "platform/desktop/archive/typedstream_writer.hpp"
#include "platform/desktop/timer_queue.hpp"
#include "platform/xdg/xdg_directories.hpp"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/text/cf_string.h"

#include <cmath>
#include <cstdio>
#include <sstream>


namespace vigil::app {

using desktop::FormatWithDouble;
using desktop::FormatWithInteger;
using desktop::LocalizedString;

namespace {

// Delay between the two halves of a check, and the countdown's period.
constexpr double kDelayedHalfSeconds = 0.5;
// The countdown works from whole uptime seconds, so two ticks a second keep its text within a
// second of the truth.
constexpr double kDisplayTimerSeconds = 0.5;

// A missing checkbox reads as 0, so that setting is saved and used as off.
DocBool BooleanOf(const desktop::CheckBox *box) {
  return box != nullptr ? static_cast<DocBool>(box->intValue()) : 0;
}

// A missing field reads as the empty string, which callers then treat as an empty path, address or
// message.
std::string FieldText(const desktop::TextField *field) {
  return field != nullptr ? field->stringValue() : std::string();
}

// Why the file manager did not show an item, in words for the user.
std::string RevealFailureReason(OSStatus status) {
  // paramErr is grouped with the not-found codes because PathToFSRef turns every failure of its
  // byte route into paramErr.
  switch (status) {
    case connectionInvalid:
      return LocalizedString("There is no session message bus (D-Bus) to reach a file manager on.");
    case procNotFound:
      return LocalizedString("No file manager is running (none answers on the session bus).");
    case errAETimeout: return LocalizedString("The file manager did not answer in time.");
    case fnfErr:
    case dirNFErr:
    case nsvErr:
    case paramErr: return LocalizedString("There is no folder at that path.");
    default: return FormatWithInteger(LocalizedString("The file manager answered error %d."), status);
  }
}

// A UTF-8 path goes through its string form. Any other path is made from its raw bytes, and then
// only whether a reference could be made decides the result.
OSStatus PathToFSRef(const std::string &path, FSRef *ref) {
  CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, path.c_str(),
                                                 kCFStringEncodingUTF8);
  if (string == nullptr) {
    // A name that is not UTF-8 has no string form; its bytes still name the item,
    // and an alias there is replaced by its target as for any other path.
    const OSStatus result = FSPathMakeRef(reinterpret_cast<const UInt8 *>(path.c_str()), ref, nullptr);
    Boolean isFolder = false;
    Boolean wasAliased = false;
    if (result == noErr) FSResolveAliasFile(ref, true, &isFolder, &wasAliased);
    return result == noErr ? noErr : paramErr;
  }
  const OSStatus result = NSStringPathToFSRef(string, ref);
  CFRelease(string);
  return result;
}

}  // namespace

// The services are held by reference, so they must outlive the document.
MyDocument::MyDocument(desktop::DesktopServices &services) : mServices(services) {}

// The timers' callbacks capture this, so they are stopped here. Delayed calls are guarded
// separately by mAlive, which expires with the document.
MyDocument::~MyDocument() { invalidateTimers(); }

void MyDocument::connectOutlets(const DocumentOutlets &outlets) { mOutlets = outlets; }

void MyDocument::windowControllerDidLoadNib(desktop::WindowController *controller) {
  if (mDocData) {
    restoreUIStateForDocument(*mDocData);
    mDocData.reset();
  }
  mWindowController = controller;
  if (mOutlets.mCheckBoxStartWhenDocumentOpened != nullptr &&
      mOutlets.mCheckBoxStartWhenDocumentOpened->state() != 0) {
    // With no watch running, this call starts one. The sender only matters when stopping.
    buttonStartStop(this);
  }
}

// The tick count runs at 60 per second, so for example 7260 ticks give 121 seconds.
UInt32 MyDocument::uptimeSeconds() const { return mServices.runLoop().tickCount() / 60; }

void MyDocument::performAfterDelay(double delay, std::function<void()> call) {
  // Only a weak copy goes into the callback. When the document is destroyed, mAlive's count drops
  // to zero and the call is skipped.
  std::weak_ptr<int> alive = mAlive;
  mServices.runLoop().performAfterDelay(delay, [alive, call = std::move(call)] {
    if (!alive.expired()) call();
  });
}

// A timer that is not set is passed over. Resetting the pointers lets the next scheduleTimers
// start from nothing.
void MyDocument::invalidateTimers() {
  if (mFolderCheckTimer) {
    mFolderCheckTimer->invalidate();
    mFolderCheckTimer.reset();
  }
  if (mUIUpdateTimer) {
    mUIUpdateTimer->invalidate();
    mUIUpdateTimer.reset();
  }
}

// mCheckTimeIntervalSeconds must be set before this call. The countdown start is stamped only once
// the check timer exists, so it measures from the schedule.
bool MyDocument::scheduleTimers() {
  mFolderCheckTimer = mServices.runLoop().scheduledTimer(
      mCheckTimeIntervalSeconds, [this](desktop::Timer &timer) { checkTimerFired(timer); });
  if (!mFolderCheckTimer) return false;
  mStartTimeSeconds = uptimeSeconds();
  mUIUpdateTimer = mServices.runLoop().scheduledTimer(
      kDisplayTimerSeconds, [this](desktop::Timer &timer) { updateUITimer(timer); });
  if (!mUIUpdateTimer) {
    invalidateTimers();  // no watch runs with only one of its timers
    return false;
  }
  return true;
}

void MyDocument::buttonStartStop(const void *sender) {
  if (mRunning) {
    invalidateTimers();
    mContentHints.Stop();
    // A check cut short by the stop never reaches its second half, which would
    // otherwise end the busy indicator.
    if (mCheckInProgress) {
      mCheckInProgress = 0;
      if (mOutlets.mProgressBar != nullptr) mOutlets.mProgressBar->stopAnimation();
    }
    // This must be set before the record call below, because record picks its header line from it.
    // It is true only for a stop by the document itself after a recorded change.
    mStoppedAfterChange = sender == this && mHistory.lastChangeTime().has_value();
    record(mStoppedAfterChange
               ? desktop::FormatWithString(LocalizedString("Stopped after a change at %s."),
                                           *mHistory.lastChangeTime())
               : LocalizedString(sender == this ? "Stopped." : "Stopped by user."));
    updateUI(sender == this ? kDisplayStoppedByDocument : kDisplayStoppedByUser);
    mRunning = 0;
    return;
  }

  // Per-watch state is cleared so a new watch reports nothing left over from the previous one.
  mItemCountWasDifferent = 0;
  mModDateWasDifferent = 0;
  mContentsWereDifferent = 0;
  mContentChanges.clear();
  mLastCheckContents.reset();
  mContentHints.Stop();
  mQuietSince.reset();
  mFolderWasMissing = false;
  mQueryProblem.clear();
  mQueryProblemShown = false;
  const std::string path = FieldText(mOutlets.mFilePathTextField);
  bool isDirectory = false;
  // An unusable path changes only the display: mRunning stays 0 and no timer is made.
  if (!desktop::FileExistsAtPath(path, &isDirectory) || !isDirectory) {
    updateUI(kDisplayNotAFolder);
    return;
  }
  // The reference and the spec made from it name the folder for locateTarget and for revealing for
  // the rest of the watch.
  PathToFSRef(path, &mFileRef);
  FSRefMakeFSSpec(&mFileRef, &mFileSpec);
  // The criteria checkboxes are copied before the baseline because hasTargetChanged reads those
  // copies.
  saveUIState();
  mCheckTimeIntervalSeconds = getTimeIntervalInSeconds();
  // With this set, the next examination records the count, date and entries without raising any
  // flag.
  mFirstTargetCheck = 1;
  mExamination.Forget();
  hasTargetChanged();  // takes the baseline
  // State 2 leaves the texts as they are, then state 8 shows the limit. The watch number is not
  // advanced and mRunning stays 0.
  if (!scheduleTimers()) {
    updateUI(kDisplayTimerFailed);
    updateUI(kDisplayIntervalTooLong);
    return;
  }
  // The number advances only on a successful start, so delayed calls made by an earlier watch find
  // a different number.
  ++mWatchNumber;
  mStoppedAfterChange = false;
  record(desktop::FormatWithString(LocalizedString("Started watching %s."), path));
  updateUI(kDisplayWaiting);
  mRunning = 1;
}

void MyDocument::checkTimerFired(desktop::Timer &) {
  // While this is set, the countdown stops writing the status line, so the checking text stays up
  // until the second half ends.
  mCheckInProgress = 1;
  updateUI(kDisplayChecking);
  if (mOutlets.mProgressBar != nullptr) mOutlets.mProgressBar->startAnimation();
  const uint64_t watch = mWatchNumber;
  performAfterDelay(kDelayedHalfSeconds, [this, watch] {
    // A half whose watch has been stopped (and maybe started anew) does nothing.
    if (mRunning && watch == mWatchNumber) checkTimerFiredDelayed(this);
  });
}

// The interval is read from the controls at every check. Editing it during a watch therefore
// reschedules both timers at the next check.
void MyDocument::checkTimerFiredDelayed(const void *) {
  const double previousInterval = mCheckTimeIntervalSeconds;
  saveUIState();
  mCheckTimeIntervalSeconds = getTimeIntervalInSeconds();
  if (mCheckTimeIntervalSeconds != previousInterval) {
    invalidateTimers();
    if (!scheduleTimers()) {
      // The new interval cannot be kept: the watch ends as when it stops itself.
      mCheckInProgress = 0;
      if (mOutlets.mProgressBar != nullptr) mOutlets.mProgressBar->stopAnimation();
      // With mRunning still 1, this takes the stop branch. The state 8 shown next replaces its
      // "Idle".
      buttonStartStop(this);
      updateUI(kDisplayIntervalTooLong);
      return;
    }
  }
  const ExaminationMark before = examinationMark();
  // A true result without any flag means locateTarget found no folder, because hasTargetChanged
  // returns 1 there before setting a flag.
  const bool changed = hasTargetChanged() == 1;
  const bool flagged = mItemCountWasDifferent || mModDateWasDifferent || mContentsWereDifferent;
  // While held, the flags and logged content changes stay set, so later checks keep answering
  // changed. When the period ends, the reactions report everything gathered.
  const bool held = changed && holdForQuietPeriod(before, !flagged);
  // This comes after holdForQuietPeriod, which reads the previous value to tell a newly missing
  // folder.
  mFolderWasMissing = changed && !flagged;
  if (!changed) mQuietSince.reset();  // a folder that came back as it was
  if (changed && !held) {
    // The facts on one line: sentences after each other, names as a list.
    std::string facts;
    std::istringstream lines(changeFacts());
    // Lines are joined with a space after a period and with "; " otherwise. For example, the lines
    // "X.", "a" and "b" give "X. a; b".
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      if (!facts.empty()) facts += facts.ends_with('.') ? " " : "; ";
      facts += line;
    }
    // Empty facts come only from a check with no flag raised, which means the folder was missing.
    record(facts.empty() ? LocalizedString("The folder is missing or is no longer a folder.")
                         : desktop::FormatWithString(LocalizedString("Changed: %s"), facts),
           true);
    if (mChangeListener) {
      // The count is the latest one read with the count criterion on; it stays 0 if the count was
      // never read.
      mChangeListener({FieldText(mOutlets.mFilePathTextField), mItemCountWasDifferent != 0,
                       mCurrentCheckItemCount, mModDateWasDifferent != 0, !flagged,
                       mContentChanges.lines()});
    }
    handleUserActionsForChangedTarget();
  }
  updateUI(kDisplayWaiting);
  if (mOutlets.mProgressBar != nullptr) mOutlets.mProgressBar->stopAnimation();
  mCheckInProgress = 0;
  // The countdown restarts from the end of the check rather than from when the timer fired.
  mStartTimeSeconds = uptimeSeconds();
}

void MyDocument::updateUITimer(desktop::Timer &) {
  if (!mRunning || mCheckInProgress) return;
  // The sum is done in double, so a late check can give a negative value. For example, start 100,
  // interval 60 and now 130 give 30.
  const double remaining =
      static_cast<double>(mStartTimeSeconds) + mCheckTimeIntervalSeconds - uptimeSeconds();
  if (mOutlets.mStatusTextField != nullptr) {
    std::string text =
        FormatWithInteger(LocalizedString("NextCheckInXSeconds"), TruncateToSInt32(remaining));
    // Unlike the waiting status, which shows a problem once, every tick prefixes it for as long as
    // it lasts.
    if (!mQueryProblem.empty()) text = mQueryProblem + " " + text;
    mOutlets.mStatusTextField->setStringValue(text);
  }
}

// Only known states set a title, and only then are the button and status texts replaced. The state
// listener hears every state, including 2 and unknown ones.
void MyDocument::updateUI(SInt32 displayState) {
  const char *title = nullptr;
  std::string status;
  switch (displayState) {
    case kDisplayNotAFolder:
      title = "Start";
      status = LocalizedString("Target is not valid or not a folder.");
      break;
    case kDisplayWaiting:
      title = "Stop";
      // The interval is shown in seconds, so 2 minutes reads as 120.
      status = FormatWithDouble(LocalizedString("Next check in %.0f seconds."),
                                mCheckTimeIntervalSeconds);
      // A problem is shown once per distinct text, because noteQueryResults resets
      // mQueryProblemShown only when the text changes.
      if (!mQueryProblem.empty() && !mQueryProblemShown) {
        status = mQueryProblem + " " + status;
        mQueryProblemShown = true;
      }
      break;
    case kDisplayStoppedByUser:
      title = "Start";
      status = LocalizedString("Stopped by user.");
      break;
    case kDisplayChecking:
      title = "Stop";
      status = LocalizedString("Checking for target changes\u2026");
      break;
    case kDisplayStoppedByDocument:
      title = "Start";
      status = LocalizedString("Idle");
      break;
    case kDisplayIntervalTooLong:
      // A run loop refuses no interval other than one longer than it keeps.
      title = "Start";
      status = FormatWithDouble(LocalizedString("The check interval is too long: the longest is %.0f seconds."),
                                desktop::TimerQueue::kMaxInterval);
      break;
    default:  // kDisplayTimerFailed and unknown states leave the texts as they are
      break;
  }
  if (title != nullptr) {
    if (mOutlets.mButtonStart != nullptr) mOutlets.mButtonStart->setTitle(LocalizedString(title));
    if (mOutlets.mStatusTextField != nullptr) mOutlets.mStatusTextField->setStringValue(status);
  }
  // Both controls are marked for redisplay even when their texts did not change.
  if (mOutlets.mButtonStart != nullptr) mOutlets.mButtonStart->setNeedsDisplay();
  if (mOutlets.mStatusTextField != nullptr) mOutlets.mStatusTextField->setNeedsDisplay();
  if (mStateListener) mStateListener(displayState);
}

double MyDocument::getTimeIntervalInSeconds() {
  const int units = mOutlets.mCheckTimeIntervalUnitsPopup != nullptr
                        ? mOutlets.mCheckTimeIntervalUnitsPopup->indexOfSelectedItem()
                        : 0;
  double value = mOutlets.mCheckTimeIntervalTextField != nullptr
                     ? mOutlets.mCheckTimeIntervalTextField->doubleValue()
                     : 0.0;
  if (value <= 1) {
    if (mOutlets.mCheckTimeIntervalTextField != nullptr) {
      mOutlets.mCheckTimeIntervalTextField->setStringValue("1");
    }
    value = 1;
  }
  if (units == 0) return value;
  if (units == 1) return value * 60;
  return value * 60 * 60;
}

// Checks read these copies, not the controls. The copies are refreshed at start, at every second
// half and on save.
void MyDocument::saveUIState() {
  mCheckTimeIntervalSeconds = getTimeIntervalInSeconds();
  mCheckTimeIntervalUnits =
      mOutlets.mCheckTimeIntervalUnitsPopup != nullptr
          ? static_cast<UInt32>(mOutlets.mCheckTimeIntervalUnitsPopup->indexOfSelectedItem())
          : 0;
  mBeepOnChange = BooleanOf(mOutlets.mBeepCheckBox);
  mSendEMailOnChange = BooleanOf(mOutlets.mSendAnEmailCheckBox);
  mRevealTargetOnChange = BooleanOf(mOutlets.mRevealTargetCheckBox);
  mStartWhenDocumentOpened = BooleanOf(mOutlets.mCheckBoxStartWhenDocumentOpened);
  mOpenFilesOnChange = BooleanOf(mOutlets.mCheckBoxOpenFiles);
  mStopCheckingForChangesOnChange = BooleanOf(mOutlets.mStopCheckingForChangesCheckBox);
  mCheckItemCountChange = BooleanOf(mOutlets.mCheckItemCountChangeCheckBox);
  mCheckModDateChange = BooleanOf(mOutlets.mCheckModificationDateChangeCheckBox);
  mCheckContentsChange = BooleanOf(mOutlets.mCheckContentsChangeCheckBox);
  mShowNotificationOnChange = BooleanOf(mOutlets.mShowNotificationCheckBox);
  // Seconds; anything that is not a positive number means none.
  const double quiet = mOutlets.mQuietPeriodTextField != nullptr ? mOutlets.mQuietPeriodTextField->doubleValue() : 0;
  // For example, NaN, infinity or -5 give 0, which turns the quiet period off.
  mQuietPeriodSeconds = std::isfinite(quiet) && quiet > 0 ? quiet : 0;
}

void MyDocument::setFileIntoWindow(std::string_view path) {
  if (mOutlets.mFilePathTextField != nullptr) mOutlets.mFilePathTextField->setStringValue(path);
}

// If the spec no longer names a folder, it is resolved as an alias in place, and the spec then
// names the target for later checks.
bool MyDocument::locateTarget() {
  if (mExamination.Locate(mFileSpec) == noErr && mExamination.isFolder()) {
    // The reference is remade only when the examination reports a different item, so revealing
    // follows a replaced folder.
    if (!mExamination.sameItemAsBefore()) FSpMakeFSRef(&mFileSpec, &mFileRef);
    return true;
  }
  Boolean targetIsFolder = false;
  Boolean wasAliased = false;
  if (ResolveAliasFileWithMountFlags(&mFileSpec, true, &targetIsFolder, &wasAliased, 0) != noErr ||
      !targetIsFolder) {
    return false;
  }
  FSpMakeFSRef(&mFileSpec, &mFileRef);
  return mExamination.Locate(mFileSpec) == noErr && mExamination.isFolder();
}

// The result reflects all flags still set, including those from earlier held checks, not only this
// examination.
DocBool MyDocument::hasTargetChanged() {
  // A missing folder counts as changed without raising any flag.
  if (!locateTarget()) return 1;

  OSErr countResult = noErr;
  const SInt64 modified = mExamination.modificationNanoseconds();
  // The entries are read only with their criterion on: they cost a status call each.
  if (!mCheckContentsChange) mContentHints.Stop();
  // Entries are also read on the first check, where compareContents only keeps them as the
  // baseline.
  const OSErr contentsResult = mCheckContentsChange ? examineContents() : OSErr{noErr};
  if (mFirstTargetCheck) {
    UInt32 count = 0;
    countResult = mExamination.CountItems(&count);
    if (countResult == noErr) mLastCheckItemCount = static_cast<SInt32>(count);
    mLastCheckModDate = modified;
    mFirstTargetCheck = 0;
  } else {
    if (mCheckItemCountChange) {
      UInt32 count = 0;
      countResult = mExamination.CountItems(&count);
      // If the count cannot be read, no flag is raised, and the last count becomes the previous
      // current count.
      if (countResult == noErr) {
        mCurrentCheckItemCount = static_cast<SInt32>(count);
        if (mCurrentCheckItemCount != mLastCheckItemCount) mItemCountWasDifferent = 1;
      }
      mLastCheckItemCount = mCurrentCheckItemCount;
    }
    if (mCheckModDateChange) {
      if (modified != mLastCheckModDate) mModDateWasDifferent = 1;
      mLastCheckModDate = modified;
    }
  }
  noteQueryResults(countResult, noErr, contentsResult);
  return (mItemCountWasDifferent || mModDateWasDifferent || mContentsWereDifferent) ? 1 : 0;
}

MyDocument::ExaminationMark MyDocument::examinationMark() const {
  return {mItemCountWasDifferent, mModDateWasDifferent, mCurrentCheckItemCount, mLastCheckModDate,
          mContentChanges.total()};
}

// Returns true while the reactions should wait. For example, with 10 s: a change at uptime 100
// starts the period; at 105 with nothing new it holds; at 112 it ends and returns false. A new
// difference at 105 would restart the period from 105.
bool MyDocument::holdForQuietPeriod(const ExaminationMark &before, bool folderMissing) {
  if (mQuietPeriodSeconds <= 0) return false;
  // A change the flags already carried counts again when its value moved on.
  const bool newDifference =
      (mItemCountWasDifferent && (!before.itemCountFlag || mCurrentCheckItemCount != before.itemCount)) ||
      (mModDateWasDifferent && (!before.modDateFlag || mLastCheckModDate != before.modDate)) ||
      mContentChanges.total() != before.contentChanges || (folderMissing && !mFolderWasMissing);
  const UInt32 now = uptimeSeconds();
  if (newDifference || !mQuietSince) {
    mQuietSince = now;
    return true;
  }
  // This compares unsigned whole seconds against the configured seconds as a double.
  if (now - *mQuietSince < mQuietPeriodSeconds) return true;
  mQuietSince.reset();
  return false;
}

// The cheaper refresh of only the touched entries needs four things: a previous snapshot, hints
// watching this same device and inode, a full read less than 30 s ago, and hints that could be
// collected. For example, after a full read at 200, checks at 210 and 220 refresh, and at 230 the
// whole folder is read again.
OSErr MyDocument::examineContents() {
  // The folder this check has just located, rather than a second lookup.
  const std::string &path = mExamination.path();
  // Between whole readings, a local folder's change notices name the entries
  // to read again. The whole folder is still read every so often, for the
  // changes no notice reports (writes through a memory map).
  constexpr UInt32 kReadAllEverySeconds = 30;
  std::vector<std::string> touched;
  if (mLastCheckContents && mContentHints.IsWatching(mExamination.device(), mExamination.inode()) &&
      uptimeSeconds() - mContentsAllReadAt < kReadAllEverySeconds && mContentHints.Collect(&touched)) {
    FolderSnapshot now;
    bool changed = false;
    if (const OSErr error = FolderSnapshot::Refresh(path, *mLastCheckContents, std::move(touched), &now, &changed);
        error != noErr) {
      return error;
    }
    // When the refresh reports no change, the previous snapshot stays as the baseline.
    if (changed) compareContents(std::move(now));
    return noErr;
  }
  // Watched from before the reading, so that no change during it goes unnoticed.
  if (!mExamination.onLocalFileSystem() ||
      !mContentHints.Watch(path, mExamination.device(), mExamination.inode())) {
    // Outside a local file system, or when watching fails, the hints are stopped and this check
    // reads the whole folder.
    mContentHints.Stop();
  }
  mContentsAllReadAt = uptimeSeconds();
  FolderSnapshot now;
  const FolderSnapshot *previous = mLastCheckContents ? &*mLastCheckContents : nullptr;
  if (const OSErr error = FolderSnapshot::Take(path, &now, previous); error != noErr) {
    mContentHints.Stop();
    return error;
  }
  compareContents(std::move(now));
  return noErr;
}

void MyDocument::compareContents(FolderSnapshot now) {
  // The first examination with the criterion on takes its baseline.
  if (mLastCheckContents && !mFirstTargetCheck) {
    std::size_t total = 0;
    // Only up to kKept changes are kept as entries, while total counts every change found.
    auto changes = CompareSnapshots(*mLastCheckContents, now, ContentChangeLog::kKept, &total);
    if (total != 0) {
      mContentsWereDifferent = 1;
      mContentChanges.add(std::move(changes), total);
    }
  }
  mLastCheckContents = std::move(now);
}

// The problem text holds one sentence per failed query, separated by spaces. When every query
// succeeds, the text becomes empty, which ends the prefix on the countdown.
void MyDocument::noteQueryResults(OSErr countResult, OSErr dateResult, OSErr contentsResult) {
  std::string problem;
  if (countResult != noErr) {
    problem = FormatWithInteger(LocalizedString("The item count cannot be read (error %d)."),
                                countResult);
  }
  if (dateResult != noErr) {
    if (!problem.empty()) problem += " ";
    problem += FormatWithInteger(
        LocalizedString("The modification date cannot be read (error %d)."), dateResult);
  }
  if (contentsResult != noErr) {
    if (!problem.empty()) problem += " ";
    problem += FormatWithInteger(LocalizedString("The folder's entries cannot be read (error %d)."),
                                 contentsResult);
  }
  if (problem != mQueryProblem) {
    mQueryProblem = std::move(problem);
    mQueryProblemShown = false;
  }
}

void MyDocument::handleUserActionsForChangedTarget() {
  // The notification and the e-mail read changeFacts, which reads the flags and the change log, so
  // these steps must run before the clearing below.
  if (mBeepOnChange) mServices.sound().beep();
  if (mShowNotificationOnChange) showNotification();
  if (mSendEMailOnChange) sendEMail(this);
  if (mRevealTargetOnChange) revealFolder();
  mModDateWasDifferent = 0;
  mItemCountWasDifferent = 0;
  mContentsWereDifferent = 0;
  mContentChanges.clear();
  // The stop waits half a second. As a stop by the document after a recorded change, it is
  // reported as a stop after that change.
  if (mStopCheckingForChangesOnChange) {
    const uint64_t watch = mWatchNumber;
    performAfterDelay(kDelayedHalfSeconds, [this, watch] {
      // Only the watch that saw the change stops; a stopped one is not restarted.
      if (mRunning && watch == mWatchNumber) buttonStartStop(this);
    });
  }
  if (mOpenFilesOnChange) {
    // Empty fields are skipped. Each file that fails to open gives its own beep, history line and
    // alert, worded by whether the path exists.
    for (const desktop::TextField *field : {mOutlets.mOpenFilePath1, mOutlets.mOpenFilePath2}) {
      const std::string path = FieldText(field);
      if (!path.empty() && !mServices.workspace().openFile(path)) {
        mServices.sound().beep();
        record(desktop::FormatWithString(LocalizedString("The file \u201c%s\u201d could not be opened."), path));
        // The beep alone does not say which file or why.
        bool isDirectory = false;
        mServices.alerts().runAlertPanel(
            desktop::FormatWithString(LocalizedString("The file \u201c%s\u201d could not be opened."), path),
            desktop::FileExistsAtPath(path, &isDirectory)
                ? LocalizedString("No application that opens it was found, or it could not be started.")
                : LocalizedString("There is no file at that path."),
            LocalizedString("OKButton"));
      }
    }
  }
}

// The subject is the folder-changed line. The body is the message field, a blank line, that line,
// a blank line and the change facts.
void MyDocument::sendEMail(const void *) {
  const std::string address = FieldText(mOutlets.mEMailAddressTextField);
  const std::string folderChanged = desktop::FormatWithString(
      LocalizedString("FolderChanged"), FieldText(mOutlets.mFilePathTextField));
  std::string body;
  body.reserve(100);
  body += FieldText(mOutlets.mEMailMessageTextField);
  body += "\n\n";
  body += folderChanged;
  body += "\n\n";
  body += changeFacts();
  // Any reason the mail service gives is added to both the history line and the alert.
  if (!mServices.mail().deliverMessage(body, folderChanged, address)) {
    std::string message = LocalizedString("VerifyEmailSettings");
    std::string failure = LocalizedString("Sending the Email notification failed.");
    if (const std::string why = mServices.mail().failureReason(); !why.empty()) {
      message += "\n\n" + why;
      failure += " " + why;
    }
    record(failure);
    mServices.alerts().runAlertPanel(LocalizedString("Sending the Email notification failed."), message,
                                     LocalizedString("OKButton"));
  }
}

// The date line ends with a newline and the count line does not, so one or two newlines make the
// blank line. For example, count only gives "count\n\nentry\n".
std::string MyDocument::changeFacts() const {
  std::string facts;
  if (mModDateWasDifferent) {
    facts += LocalizedString("ModDateDifferent");
    facts += "\n";
  }
  if (mItemCountWasDifferent) {
    facts += FormatWithInteger(LocalizedString("ItemCountDifferent"), mCurrentCheckItemCount);
  }
  // What changed inside the folder follows, after a blank line.
  if (mCheckContentsChange && !mContentChanges.empty()) {
    if (!facts.empty()) facts += facts.ends_with('\n') ? "\n" : "\n\n";
    for (const std::string &line : mContentChanges.lines()) facts += line + "\n";
  }
  return facts;
}

void MyDocument::record(const std::string &text, bool change) {
  if (change) {
    mHistory.addChange(text);
  } else {
    mHistory.add(text);
  }
  if (mOutlets.mHistoryTextField == nullptr) return;
  std::string shown;
  // The header names the latest change, or the self-stop after it, ahead of the history lines.
  if (const auto last = mHistory.lastChangeTime()) {
    shown = desktop::FormatWithString(
                LocalizedString(mStoppedAfterChange ? "Stopped after a change at %s" : "Last change at %s"), *last) +
            "\n";
  }
  for (const std::string &line : mHistory.lines()) shown += line + "\n";
  // This drops the final newline.
  shown.pop_back();
  mOutlets.mHistoryTextField->setStringValue(shown);
}

void MyDocument::showNotification() {
  std::string body = changeFacts();
  while (body.ends_with('\n')) body.pop_back();
  if (body.empty()) body = LocalizedString("The folder is missing or is no longer a folder.");
  std::weak_ptr<int> alive = mAlive;
  std::string why;
  const auto shown = mServices.notifications().show(
      desktop::FormatWithString(LocalizedString("FolderChanged"), FieldText(mOutlets.mFilePathTextField)),
      body, mNotificationNumber, LocalizedString("Show the Folder"),
      [this, alive] {
        if (!alive.expired()) revealFolder();
      },
      &why);
  // On failure the number is kept, so a later notification still asks to replace the last one
  // shown.
  if (!shown) {
    record(desktop::FormatWithString(LocalizedString("The notification could not be shown: %s"), why));
    // No notification service is no reason to stop watching: one line on
    // standard error, and the watch goes on.
    std::fprintf(stderr, "vigil: %s\n",
                 desktop::FormatWithString(LocalizedString("The notification could not be shown: %s"), why).c_str());
    return;
  }
  mNotificationNumber = *shown;
}

// The panel is kept in mOpenPanel while its sheet is up. It offers one folder, starting in the
// home directory, and its completion goes to handleChangeDone.
void MyDocument::buttonChooseFolder(const void *) {
  mWindow = mWindowController != nullptr ? mWindowController->window() : nullptr;
  mOpenPanel = mServices.openPanel();
  if (!mOpenPanel) return;
  mOpenPanel->setAllowsMultipleSelection(false);
  mOpenPanel->setTreatsFilePackagesAsDirectories(false);
  mOpenPanel->setCanChooseDirectories(true);
  mOpenPanel->setCanChooseFiles(false);
  mOpenPanel->setTitle(LocalizedString("ChooseFolderToMonitor"));
  mOpenPanel->beginSheet(desktop::xdg::HomeDirectory(), "", {}, mWindow,
                         [this](desktop::OpenPanel &panel, int returnCode) {
                           handleChangeDone(panel, returnCode, nullptr);
                         });
}

// Only the OK button acts. The chosen folder goes into the path field and is used at the next
// start, not by a watch already running.
void MyDocument::handleChangeDone(desktop::OpenPanel &panel, SInt32 returnCode, void *) {
  if (returnCode != desktop::OpenPanel::kOKButton) return;
  const auto chosen = panel.filenames();
  if (!chosen.empty()) setFileIntoWindow(chosen.front());
}

void MyDocument::buttonRevealFolder(const void *) {
  // The reference is made from what the field names now, and it is also the one revealFolder later
  // uses on a change.
  const OSStatus found = PathToFSRef(FieldText(mOutlets.mFilePathTextField), &mFileRef);
  if (found != noErr) {
    reportRevealFailure(found);
    return;
  }
  revealFolder();
}

void MyDocument::revealFolder() {
  if (const OSStatus status = FSRefRevealInFinder(&mFileRef); status != noErr) reportRevealFailure(status);
}

void MyDocument::reportRevealFailure(OSStatus status) {
  const std::string title =
      desktop::FormatWithString(LocalizedString("The folder \u201c%s\u201d could not be shown in the file manager."),
                                FieldText(mOutlets.mFilePathTextField));
  // The history line and the alert give the same reason.
  record(title + " " + RevealFailureReason(status));
  mServices.alerts().runAlertPanel(title, RevealFailureReason(status), LocalizedString("OKButton"));
}

// The type is ignored, so every type saves the same settings archive.
std::vector<std::uint8_t> MyDocument::dataRepresentationOfType(const std::string &) {
  return makeSettingsDataRepresentation();
}

std::vector<std::uint8_t> MyDocument::makeSettingsDataRepresentation() {
  saveUIState();  // also puts the interval's lower bound into its field
  return Archive(SettingsFromControls(mOutlets));
}

// Decoding waits until the window has loaded, so opening accepts any bytes and a bad file shows up
// only at restore.
bool MyDocument::loadDataRepresentation(const std::vector<std::uint8_t> &data, const std::string &) {
  mDocData = data;
  return true;
}

void MyDocument::restoreUIStateForDocument(const std::vector<std::uint8_t> &data) {
  // On success, the controls take the archived settings. Checks read them only after the next
  // saveUIState.
  const std::optional<ArchivedDictionary> settings = desktop::archive::Unarchive(data);
  if (!settings) {
    // Contents that do not decode change nothing and show nothing; the file
    // they came from is not overwritten by a later Save.
    forgetFile();
    return;
  }
  ControlsFromSettings(*settings, mOutlets);
}

}  // namespace vigil::app
