// The settings a document's file holds: fifteen keyed values taken from the
// window's controls, in the order they are stored, and settings of our own.
#pragma once

#include "app/document_outlets.hpp"
#include "platform/desktop/archive/archived_dictionary.hpp"

#include <string>
#include <variant>

namespace vigil::app {

// A document's settings are an archived dictionary of typedstream values.
using desktop::archive::ArchivedDictionary;
using desktop::archive::ArchivedValue;

inline constexpr const char *kSendAnEmailCheckBoxKey = "kSendAnEmailCheckBoxKey";
inline constexpr const char *kBeepCheckBoxKey = "kBeepCheckBoxKey";
inline constexpr const char *kRevealTargetCheckBoxKey = "kRevealTargetCheckBoxKey";
inline constexpr const char *kCheckItemCountChangeCheckBoxKey = "kCheckItemCountChangeCheckBoxKey";
inline constexpr const char *kCheckModificationDateChangeCheckBoxKey =
    "kCheckModificationDateChangeCheckBoxKey";
inline constexpr const char *kStopCheckingForChangesCheckBoxKey = "kStopCheckingForChangesCheckBoxKey";
inline constexpr const char *kOpenFilesCheckBoxKey = "kOpenFilesCheckBoxKey";
inline constexpr const char *kStartWhenDocumentCheckBoxKey = "kStartWhenDocumentCheckBoxKey";
inline constexpr const char *kCheckTimeIntervalUnitsPopupKey = "kCheckTimeIntervalUnitsPopupKey";
inline constexpr const char *kTextFieldFilePathKey = "kTextFieldFilePathKey";
inline constexpr const char *kEMailMessageTextFieldKey = "kEMailMessageTextFieldKey";
inline constexpr const char *kEMailAddressTextFieldKey = "kEMailAddressTextFieldKey";
inline constexpr const char *kCheckTimeIntervalTextFieldKey = "kCheckTimeIntervalTextFieldKey";
inline constexpr const char *kOpenFilePath1TextFieldKey = "kOpenFilePath1TextFieldKey";
inline constexpr const char *kOpenFilePath2TextFieldKey = "kOpenFilePath2TextFieldKey";
// Keys of our own: documents without them behave as before they existed.
inline constexpr const char *kCheckContentsChangeCheckBoxKey = "kCheckContentsChangeCheckBoxKey";
inline constexpr const char *kQuietPeriodTextFieldKey = "kQuietPeriodTextFieldKey";
inline constexpr const char *kShowNotificationCheckBoxKey = "kShowNotificationCheckBoxKey";

// The control of the window that holds a stored setting.
using SettingControl = std::variant<desktop::CheckBox *DocumentOutlets::*,
                                    desktop::PopUpButton *DocumentOutlets::*,
                                    desktop::TextField *DocumentOutlets::*>;

struct SettingOutlet {
  const char *key;
  SettingControl control;
  // A setting of our own is stored only when it is on (not 0, "0" or empty):
  // a document that does not use it stays as it was before the setting existed.
  bool storedWhenSet = false;
};

// Each stored setting with its control, in the order a document stores them;
// saving and restoring both go through this table.
inline constexpr SettingOutlet kSettingOutlets[] = {
    {kSendAnEmailCheckBoxKey, &DocumentOutlets::mSendAnEmailCheckBox},
    {kBeepCheckBoxKey, &DocumentOutlets::mBeepCheckBox},
    {kRevealTargetCheckBoxKey, &DocumentOutlets::mRevealTargetCheckBox},
    {kCheckItemCountChangeCheckBoxKey, &DocumentOutlets::mCheckItemCountChangeCheckBox},
    {kCheckModificationDateChangeCheckBoxKey, &DocumentOutlets::mCheckModificationDateChangeCheckBox},
    {kStopCheckingForChangesCheckBoxKey, &DocumentOutlets::mStopCheckingForChangesCheckBox},
    {kCheckTimeIntervalUnitsPopupKey, &DocumentOutlets::mCheckTimeIntervalUnitsPopup},
    {kCheckTimeIntervalTextFieldKey, &DocumentOutlets::mCheckTimeIntervalTextField},
    {kEMailAddressTextFieldKey, &DocumentOutlets::mEMailAddressTextField},
    {kEMailMessageTextFieldKey, &DocumentOutlets::mEMailMessageTextField},
    {kTextFieldFilePathKey, &DocumentOutlets::mFilePathTextField},
    {kOpenFilePath1TextFieldKey, &DocumentOutlets::mOpenFilePath1},
    {kOpenFilePath2TextFieldKey, &DocumentOutlets::mOpenFilePath2},
    {kOpenFilesCheckBoxKey, &DocumentOutlets::mCheckBoxOpenFiles},
    {kStartWhenDocumentCheckBoxKey, &DocumentOutlets::mCheckBoxStartWhenDocumentOpened},
    {kCheckContentsChangeCheckBoxKey, &DocumentOutlets::mCheckContentsChangeCheckBox, true},
    {kQuietPeriodTextFieldKey, &DocumentOutlets::mQuietPeriodTextField, true},
    {kShowNotificationCheckBoxKey, &DocumentOutlets::mShowNotificationCheckBox, true},
};

// The values as the controls hold them, in the order a document stores
// them (our own settings only when they are on). Check boxes are stored as their values truncated to 8 bits and widened
// with their sign, as the document's snapshot holds them.
ArchivedDictionary SettingsFromControls(const DocumentOutlets &outlets);

// Sets each control whose key the settings hold: check boxes' states and the
// unit's index from integers, fields from text. Other controls keep their values.
void ControlsFromSettings(const ArchivedDictionary &settings, const DocumentOutlets &outlets);

// A value read as an integer: a number as it is, a string by its leading
// decimal integer (0 when there is none).
std::int32_t IntegerOf(const ArchivedValue &value);
// A value read as text: a string as it is, a number in decimal.
std::string TextOf(const ArchivedValue &value);

// The dictionary as a JSON object, keys in order; strings are escaped and any
// byte that is not UTF-8 becomes U+FFFD, so the output is always valid JSON.
std::string SettingsAsJson(const ArchivedDictionary &settings);

// What every front end says of a file whose contents are no settings document.
std::string NotASettingsDocument(std::string_view path);

}  // namespace vigil::app
