/*
 * Turns the arguments of the display-less modes into a HeadlessCommand. Plain arguments become
 * document paths, and each option becomes a WindowEdit closure, applied later to a StoredWindow,
 * with its value checked while parsing. Only once every argument is read are the mode's demands
 * checked: something to watch for a run, one document for --show or --save. The file also holds
 * the usage text, the renaming of stored settings to option names for --show (the unit index
 * becomes its name), and the resolution of relative paths.
 */
#include "app/headless/headless_options.hpp"

#include "app/document_settings.hpp"
#include "platform/desktop/controls.hpp"
#include "platform/desktop/localized_strings.hpp"

#include <array>
#include <filesystem>
#include <string_view>

namespace vigil::app {
namespace {

// The index in this array is the units popup's item index: --unit selects it, and --show maps it
// back.
constexpr std::array<std::string_view, 3> kUnits = {"seconds", "minutes", "hours"};

// A number of the whole text: digits with at most one point.
bool IsNumber(std::string_view text) {
  // The whole text must be the number, unlike the interval field, which reads
  // the number at its front: a command line is checked before anything runs.
  size_t digits = 0;
  // Examples: "2.5", "5." and ".5" pass; "10s", "-1", "1.2.3" and "." fail, because signs are not
  // accepted and at least one digit is needed.
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// "0" and "0.0" pass IsNumber but fail here because their value is not above zero.
bool IsPositiveNumber(std::string_view text) { return IsNumber(text) && desktop::DecimalValueOf(text) > 0; }

// The check box an on/off option sets, and its name without "--".
struct Switch {
  std::string_view name;
  // A pointer to a member lets one table row set any check box of a given window.
  desktop::StoredCheckBox StoredWindow::*box;
};

// "email" is listed only so that --no-email clears sendEMail; plain --email takes an address and
// has its own branch. "open" is absent because --open takes a path and --no-open is handled on its
// own.
constexpr std::array<Switch, 9> kSwitches = {{
    {"count", &StoredWindow::checkItemCount},
    {"moddate", &StoredWindow::checkModificationDate},
    {"contents", &StoredWindow::checkContents},
    {"beep", &StoredWindow::beep},
    {"notify", &StoredWindow::showNotification},
    {"reveal", &StoredWindow::revealTarget},
    {"stop", &StoredWindow::stopChecking},
    {"start-when-opened", &StoredWindow::startWhenOpened},
    {"email", &StoredWindow::sendEMail},
}};

// The settings' names as --show prints them, in the order of the usage text,
// with the keys the document stores them under.
struct NamedSetting {
  std::string_view option;
  const char *key;
};

// This order is the order of --show's output.
constexpr std::array<NamedSetting, 18> kNamedSettings = {{
    {"folder", kTextFieldFilePathKey},
    {"interval", kCheckTimeIntervalTextFieldKey},
    {"unit", kCheckTimeIntervalUnitsPopupKey},
    {"count", kCheckItemCountChangeCheckBoxKey},
    {"moddate", kCheckModificationDateChangeCheckBoxKey},
    {"contents", kCheckContentsChangeCheckBoxKey},
    {"quiet", kQuietPeriodTextFieldKey},
    {"beep", kBeepCheckBoxKey},
    {"notify", kShowNotificationCheckBoxKey},
    {"email", kSendAnEmailCheckBoxKey},
    {"email-address", kEMailAddressTextFieldKey},
    {"message", kEMailMessageTextFieldKey},
    {"reveal", kRevealTargetCheckBoxKey},
    {"stop", kStopCheckingForChangesCheckBoxKey},
    {"open", kOpenFilesCheckBoxKey},
    {"open-file-1", kOpenFilePath1TextFieldKey},
    {"open-file-2", kOpenFilePath2TextFieldKey},
    {"start-when-opened", kStartWhenDocumentCheckBoxKey},
}};

}  // namespace

std::string AbsolutePath(const std::string &path) {
  if (path.empty()) return path;  // no path stays no path
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // lexically_normal removes "." and ".." by text alone: "Inbox/./new" becomes current/Inbox/new,
  // and "../notes.txt" becomes the current folder's parent plus notes.txt. When absolute fails,
  // the text is returned as given.
  return error ? path : absolute.lexically_normal().string();
}

ArchivedDictionary SettingsByOptionName(const ArchivedDictionary &settings) {
  ArchivedDictionary named;
  for (const NamedSetting &setting : kNamedSettings) {
    const ArchivedValue *value = settings.Find(setting.key);
    // Keys the document does not hold are skipped, so such settings are absent from --show's
    // output.
    if (value == nullptr) continue;
    if (setting.option == "unit") {
      const std::int32_t unit = IntegerOf(*value);
      // 0 is seconds and 1 is minutes; any other index, such as 5 or a negative one, prints as
      // hours.
      named.Set(std::string(setting.option), std::string(kUnits[unit == 0 || unit == 1 ? unit : 2]));
    } else {
      // Other values keep their stored form, so on/off settings print as 1 or 0.
      named.Set(std::string(setting.option), *value);
    }
  }
  return named;
}

std::string HeadlessUsage() {
  // Two texts for translators: how the modes work, and the list of settings.
  using desktop::LocalizedString;
  // Two separate localized texts, joined into one usage message.
  return LocalizedString(
             "usage: vigil --headless [SETTINGS] [DOCUMENT.vigil...]\n"
             "       vigil --show DOCUMENT.vigil\n"
             "       vigil --save DOCUMENT.vigil [SETTINGS]\n"
             "--headless watches the folder of each document (or the one --folder names)\n"
             "without a display, printing the status line and every change it sees; stop it\n"
             "with Ctrl-C. Settings given with documents apply to them for this run only.\n"
             "--show prints a document's settings as JSON, named as the options below\n"
             "(folder, interval, unit, count, moddate, beep, email, message, reveal, stop,\n"
             "open, start-when-opened), with email-address for the address of --email and\n"
             "open-file-1 and open-file-2 for the files of --open; on/off settings are 1 or\n"
             "0. contents, quiet and notify are shown when they are set. --save creates the\n"
             "document, or updates the one that exists, from the settings. Relative paths\n"
             "(--folder, --open) are made absolute against the current folder.\n") +
         LocalizedString(
             "Settings:\n"
             "  --folder PATH        the folder to watch\n"
             "  --interval N         time between checks, in units (at least 1)\n"
             "  --unit UNIT          seconds, minutes or hours\n"
             "  --count, --moddate   report changes in the item count, the modification date\n"
             "  --contents           report changes of the entries' names, sizes and dates\n"
             "                       (edits inside files, renames, replacements), by name\n"
             "  --quiet SECONDS      react only once the folder has stayed unchanged that long\n"
             "                       (0, the default, reacts at the check that sees a change)\n"
             "  --beep               beep on a change\n"
             "  --notify             show a desktop notification of the change\n"
             "  --email ADDRESS      send an e-mail message to ADDRESS on a change\n"
             "  --message TEXT       the text of that message\n"
             "  --reveal             show the folder in the file manager on a change\n"
             "  --stop               stop watching after a change\n"
             "  --open PATH          open the file on a change (at most twice)\n"
             "  --start-when-opened  start watching when the document is opened\n"
             "Each on/off setting has a --no- form (--no-count, --no-email, --no-open...).\n"
             "A new document checks every minute for both kinds of change.\n");
}

std::optional<HeadlessCommand> ParseHeadlessArguments(HeadlessCommand::Mode mode,
                                                      const std::vector<std::string> &arguments,
                                                      std::string *error) {
  HeadlessCommand command;
  command.mode = mode;
  int openedFiles = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. With none left, the error names the option.
    auto value = [&](std::string *out) {
      if (i + 1 >= arguments.size()) {
        *error = desktop::FormatWithString(desktop::LocalizedString("option %s needs a value"), argument);
        return false;
      }
      *out = arguments[++i];
      return true;
    };
    auto edit = [&](WindowEdit change) { command.edits.push_back(std::move(change)); };
    std::string text;

    // Any argument without a leading "--" is taken as a document path.
    if (!argument.starts_with("--")) {
      command.documents.push_back(argument);
      continue;
    }
    const std::string_view name = std::string_view(argument).substr(2);
    const bool negated = name.starts_with("no-");
    const std::string_view switchName = negated ? name.substr(3) : name;
    const Switch *found = nullptr;
    for (const Switch &candidate : kSwitches) {
      if (candidate.name == switchName) found = &candidate;
    }
    // A matched switch sets its box, or clears it in the --no- form. Plain --email falls through
    // so that it can read its address. An unknown --no- name, such as --no-folder, finds no switch
    // and ends as an unknown option.
    if (found != nullptr && (negated || switchName != "email")) {
      const auto box = found->box;
      edit([box, negated](StoredWindow &window) { (window.*box).setState(negated ? 0 : 1); });
    } else if (argument == "--email") {
      if (!value(&text)) return std::nullopt;
      // Captures a copy of text, since text is a fresh local on each pass of the loop.
      edit([text](StoredWindow &window) {
        window.eMailAddress.setStringValue(text);
        window.sendEMail.setState(1);
      });
    } else if (argument == "--folder") {
      if (!value(&text)) return std::nullopt;
      command.folderGiven = true;
      // The path is made absolute at parse time, against the folder current then.
      edit([path = AbsolutePath(text)](StoredWindow &window) { window.folderPath.setStringValue(path); });
    } else if (argument == "--interval") {
      if (!value(&text)) return std::nullopt;
      if (!IsPositiveNumber(text)) {
        *error = desktop::FormatWithString(desktop::LocalizedString("--interval takes a positive number, not \"%s\""), text);
        return std::nullopt;
      }
      edit([text](StoredWindow &window) { window.interval.setStringValue(text); });
    } else if (argument == "--unit") {
      if (!value(&text)) return std::nullopt;
      // Stays -1 unless the text matches a unit name exactly.
      int unit = -1;
      for (size_t u = 0; u < kUnits.size(); ++u) {
        if (text == kUnits[u]) unit = static_cast<int>(u);
      }
      if (unit < 0) {
        *error = desktop::FormatWithString(desktop::LocalizedString("--unit takes seconds, minutes or hours, not \"%s\""), text);
        return std::nullopt;
      }
      edit([unit](StoredWindow &window) { window.intervalUnits.selectItemAtIndex(unit); });
    } else if (argument == "--quiet") {
      if (!value(&text)) return std::nullopt;
      // Zero is allowed here; a negative value fails because '-' is not a number character.
      if (!IsNumber(text)) {
        *error = desktop::FormatWithString(desktop::LocalizedString("--quiet takes a number of seconds, not \"%s\""), text);
        return std::nullopt;
      }
      edit([text](StoredWindow &window) { window.quietPeriod.setStringValue(text); });
    } else if (argument == "--message") {
      if (!value(&text)) return std::nullopt;
      edit([text](StoredWindow &window) { window.eMailMessage.setStringValue(text); });
    } else if (argument == "--open") {
      if (!value(&text)) return std::nullopt;
      // The third --open fails. The first fills path 1, the second fills path 2, and either one
      // turns openFiles on.
      if (++openedFiles > 2) {
        *error = desktop::LocalizedString("--open can be given at most twice");
        return std::nullopt;
      }
      const bool first = openedFiles == 1;
      edit([path = AbsolutePath(text), first](StoredWindow &window) {
        (first ? window.openFilePath1 : window.openFilePath2).setStringValue(path);
        window.openFiles.setState(1);
      });
    } else if (argument == "--no-open") {
      edit([](StoredWindow &window) { window.openFiles.setState(0); });
    } else {
      *error = desktop::FormatWithString(desktop::LocalizedString("unknown option \"%s\""), argument);
      return std::nullopt;
    }
  }

  // Checked after all the arguments, since documents and options may come in any order.
  switch (mode) {
    case HeadlessCommand::Mode::kRun:
      // A run with only switches, such as --count alone, fails with a message that points to
      // --folder.
      if (command.documents.empty() && !command.folderGiven) {
        *error = desktop::LocalizedString("nothing to watch: give --folder PATH or settings documents");
        return std::nullopt;
      }
      break;
    case HeadlessCommand::Mode::kShow:
      if (command.documents.size() != 1 || !command.edits.empty()) {
        *error = desktop::LocalizedString("--show takes one document and no settings");
        // Settings are refused because --show only prints.
        return std::nullopt;
      }
      break;
    case HeadlessCommand::Mode::kSave:
      if (command.documents.size() != 1) {
        *error = desktop::LocalizedString("--save takes one document");
        return std::nullopt;
      }
      break;
  }
  return command;
}

}  // namespace vigil::app
