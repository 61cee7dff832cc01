/*
 * Finds the application that opens a MIME type and starts it on a file. MimeAppsLists reads every
 * mimeapps.list candidate in order of importance. ApplicationForExactType walks those lists in
 * three passes: defaults, then added associations less the removals seen so far, then every
 * installed entry that declares the type. DefaultApplicationFor repeats this for each parent type.
 * OpenWithDefaultApplication then expands the chosen entry's Exec key, finds its program and
 * launches it detached. Nothing is cached, so each call rereads the files.
 */
#include "platform/xdg/default_applications.hpp"

#include "platform/xdg/detached_launch.hpp"
#include "platform/xdg/mime_types.hpp"
#include "platform/xdg/program_search.hpp"
#include "platform/xdg/xdg_directories.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace vigil::desktop::xdg {
namespace {

using AssociationGroup = std::map<std::string, std::vector<std::string>>;

// The three groups of one mimeapps.list, each mapping a MIME type to desktop file IDs in the order
// the file gives them.
struct MimeAppsList {
  AssociationGroup defaults;
  AssociationGroup added;
  AssociationGroup removed;
};

MimeAppsList ReadMimeAppsList(const std::string &path) {
  MimeAppsList list;
  // Stays null before the first header and under any header not named below, so keys there are
  // ignored; an unreadable file yields an empty list because the first getline fails.
  AssociationGroup *group = nullptr;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      group = line == "[Default Applications]"  ? &list.defaults
              : line == "[Added Associations]"  ? &list.added
              : line == "[Removed Associations]" ? &list.removed
                                                 : nullptr;
      continue;
    }
    const size_t equals = line.find('=');
    if (group != nullptr && equals != std::string::npos) {
      // A type that appears twice in the same group has its IDs appended, not replaced:
      // "text/plain=a" twice gives {a, a}.
      auto &ids = (*group)[line.substr(0, equals)];
      for (std::string &id : SplitStringList(line.substr(equals + 1))) ids.push_back(std::move(id));
    }
  }
  return list;
}

// The names of the current desktop, lower case ("gnome", "kde"...).
std::vector<std::string> CurrentDesktops() {
  const char *value = std::getenv("XDG_CURRENT_DESKTOP");
  std::string names = value != nullptr ? value : "";
  // The variable is colon-separated; once colons become semicolons, SplitStringList splits it and
  // drops empty names, so "Test:Other" gives {"test", "other"} and an unset variable gives none.
  std::replace(names.begin(), names.end(), ':', ';');
  std::vector<std::string> desktops = SplitStringList(names);
  for (std::string &desktop : desktops) {
    std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  return desktops;
}

std::vector<MimeAppsList> MimeAppsLists() {
  // The folder order is the order of importance: config home, config dirs, then the applications
  // folder of each data folder.
  std::vector<std::string> folders{ConfigHome()};
  for (std::string &folder : ConfigDirs()) folders.push_back(std::move(folder));
  for (const std::string &folder : AllDataDirs()) folders.push_back(folder + "/applications");
  const std::vector<std::string> desktops = CurrentDesktops();
  std::vector<MimeAppsList> lists;
  for (const std::string &folder : folders) {
    for (const std::string &desktop : desktops) {
      // Within a folder each desktop's own file comes before the general one; missing files still
      // add an empty list.
      lists.push_back(ReadMimeAppsList(folder + "/" + desktop + "-mimeapps.list"));
    }
    lists.push_back(ReadMimeAppsList(folder + "/mimeapps.list"));
  }
  return lists;
}

// The launchable entry of a desktop file ID: "vendor-app.desktop" is looked
// for as it is, then as "vendor/app.desktop", in each applications folder.
std::optional<DesktopEntry> InstalledEntry(const std::string &id) {
  std::vector<std::string> names{id};
  // Only the first dash is tried: "a-b-c.desktop" is also looked for as "a/b-c.desktop".
  if (const size_t dash = id.find('-'); dash != std::string::npos) {
    names.push_back(id.substr(0, dash) + "/" + id.substr(dash + 1));
  }
  for (const std::string &folder : AllDataDirs()) {
    for (const std::string &name : names) {
      auto entry = ReadDesktopEntry(folder + "/applications/" + name);
      // The search stops at the first folder with a readable entry even when it cannot be
      // launched, so a hidden entry in an earlier folder hides later ones of the same ID.
      if (entry) return IsLaunchable(*entry) ? entry : std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<DesktopEntry> ApplicationForExactType(const std::string &type,
                                                    const std::vector<MimeAppsList> &lists) {
  for (const MimeAppsList &list : lists) {
    if (const auto ids = list.defaults.find(type); ids != list.defaults.end()) {
      for (const std::string &id : ids->second) {
        if (auto entry = InstalledEntry(id)) return entry;
      }
    }
  }
  // Removals accumulate as the lists are walked, so they filter added associations of the same and
  // less important lists, and the final scan, but never the defaults pass.
  std::set<std::string> removed;
  for (const MimeAppsList &list : lists) {
    if (const auto ids = list.removed.find(type); ids != list.removed.end()) {
      removed.insert(ids->second.begin(), ids->second.end());
    }
    if (const auto ids = list.added.find(type); ids != list.added.end()) {
      for (const std::string &id : ids->second) {
        if (removed.contains(id)) continue;
        if (auto entry = InstalledEntry(id)) return entry;
      }
    }
  }
  // ListDesktopFiles orders IDs by folder, then by name, so among entries declaring the type the
  // first by that order wins; each is reread through InstalledEntry so hidden shadowing applies.
  for (const DesktopFile &file : ListDesktopFiles().files) {
    if (removed.contains(file.id)) continue;
    auto entry = InstalledEntry(file.id);
    if (entry && std::find(entry->mimeTypes.begin(), entry->mimeTypes.end(), type) !=
                     entry->mimeTypes.end()) {
      return entry;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<DesktopEntry> DefaultApplicationFor(const std::string &mimeType) {
  // Read once and shared by the type and all its parents.
  const std::vector<MimeAppsList> lists = MimeAppsLists();
  if (auto entry = ApplicationForExactType(mimeType, lists)) return entry;
  for (const std::string &parent : MimeTypeParents(mimeType)) {
    if (auto entry = ApplicationForExactType(parent, lists)) return entry;
  }
  return std::nullopt;
}

bool OpenWithDefaultApplication(const std::string &absolutePath) {
  const auto application = DefaultApplicationFor(MimeTypeOfFile(absolutePath));
  if (!application) return false;
  // Any failing step returns false before anything is launched.
  const auto command = ExpandExec(*application, absolutePath);
  if (!command) return false;
  // The program is the first word of the expanded command and must be found by FindProgram.
  const auto program = FindProgram(command->front());
  return program && LaunchDetached(*program, *command, application->workingDirectory);
}

}  // namespace vigil::desktop::xdg
