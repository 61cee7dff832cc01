/*
 * StatusLine reports each text it is given up to twice: once as passing when it is set, and once
 * more as not passing at the first redraw mark after that set. StoredWindow points every field of
 * its DocumentOutlets record at one of its own stored controls.
 */
#include "app/stored_window.hpp"

namespace vigil::app {

void StatusLine::setStringValue(std::string_view text) {
  StoredTextField::setStringValue(text);
  // pending_ ties a set to the next setNeedsDisplay; setting "A" and then marking for redraw twice
  // reports ("A", true), ("A", false) and nothing for the second mark.
  pending_ = true;
  if (listener_) listener_(stringValue(), true);
}

void StatusLine::setNeedsDisplay() {
  StoredTextField::setNeedsDisplay();
  if (pending_ && listener_) listener_(stringValue(), false);
  // Cleared even without a listener, so a listener installed later never sees an earlier text as
  // pending.
  pending_ = false;
}

// The outlets hold addresses of this object's own members, so they stay valid only for as long as
// this window does.
StoredWindow::StoredWindow() {
  outlets_.mButtonStart = &buttonStart;
  outlets_.mStatusTextField = &status;
  outlets_.mFilePathTextField = &folderPath;
  outlets_.mButtonChooseFile = &chooseFolder;
  outlets_.mProgressBar = &progress;
  outlets_.mRevealFolderButton = &reveal;
  outlets_.mCheckItemCountChangeCheckBox = &checkItemCount;
  outlets_.mCheckTimeIntervalTextField = &interval;
  outlets_.mCheckTimeIntervalUnitsPopup = &intervalUnits;
  outlets_.mCheckModificationDateChangeCheckBox = &checkModificationDate;
  outlets_.mSendAnEmailCheckBox = &sendEMail;
  outlets_.mBeepCheckBox = &beep;
  outlets_.mRevealTargetCheckBox = &revealTarget;
  outlets_.mEMailAddressTextField = &eMailAddress;
  outlets_.mEMailMessageTextField = &eMailMessage;
  outlets_.mStopCheckingForChangesCheckBox = &stopChecking;
  outlets_.mCheckBoxOpenFiles = &openFiles;
  outlets_.mCheckBoxStartWhenDocumentOpened = &startWhenOpened;
  outlets_.mOpenFilePath1 = &openFilePath1;
  outlets_.mOpenFilePath2 = &openFilePath2;
  outlets_.mCheckContentsChangeCheckBox = &checkContents;
  outlets_.mQuietPeriodTextField = &quietPeriod;
  outlets_.mShowNotificationCheckBox = &showNotification;
  outlets_.mHistoryTextField = &history;
}

}  // namespace vigil::app
