// The default application for a MIME type, by the freedesktop.org rules for
// associating types with applications (mimeapps.list files and the types the
// desktop entries declare).
#pragma once

#include "platform/xdg/desktop_entries.hpp"

#include <optional>
#include <string>

namespace vigil::desktop::xdg {

// The launchable entry that opens a type: the first installed application of
// the type's Default Applications in the mimeapps.list files (most important
// first: the desktop's own and the general file of the config home, the config
// dirs, then the applications folders of the data home and dirs), else the first
// of their Added Associations, else the first entry whose MimeType lists the
// type, leaving out the Removed Associations of every file read so far. When
// nothing opens the type itself, its parent types are tried in order.
std::optional<DesktopEntry> DefaultApplicationFor(const std::string &mimeType);

// Opens an existing file (an absolute path) as a double-click in a file manager
// does: starts the default application of its type with it, detached. True once
// the application's program was executed; false when nothing opens the type,
// the entry's command line cannot be made, or its program is missing or cannot
// run.
bool OpenWithDefaultApplication(const std::string &absolutePath);

}  // namespace vigil::desktop::xdg
