// Where the trash of a volume is, as desktop file managers keep it by the
// freedesktop.org Trash rules: the home trash ($XDG_DATA_HOME/Trash) for the
// volume holding it, else $top/.Trash/$UID when $top/.Trash is a sticky folder
// that has one, else $top/.Trash-$UID. Items go into its files/ folder, and a
// NAME.trashinfo file in its info/ folder records where each came from.
#pragma once

#include "platform/files/volume_table.hpp"

#include <optional>
#include <string>

namespace vigil::files {

// The trash folder (holding files/ and info/) of a volume.
std::string TrashOf(const Volume &volume);

// The volume of the nearest existing folder at or above a path.
std::optional<Volume> VolumeHolding(std::string path);

// The folder against which a trash's info files give relative paths: the
// volume's top for a volume trash; empty for the home trash (absolute paths).
std::string TrashTopFolder(const std::string &trash);

// The trash whose files/ folder is `folder` (a resolved path), if it is one.
std::optional<std::string> TrashOfFilesFolder(const std::string &folder);

}  // namespace vigil::files
