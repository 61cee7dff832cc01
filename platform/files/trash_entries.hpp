// Moving an item into a trash so that desktop file managers list it and can put
// it back: its NAME.trashinfo (original path, deletion date) is created first,
// exclusively, in the trash's info/ folder; then the item and its companion are
// renamed into files/. A failed rename removes the info file again.
#pragma once

#include "platform/core/base_types.h"

#include <string>

namespace vigil::files {

enum class TrashNaming {
  kOwnName,  // the item keeps its name; dupFNErr when the trash has it already
  kNumbered  // a name taken in the trash becomes "NAME.2", "NAME.3"...
};

// Moves the item at `itemPath` into `trash` (the folder holding files/ and
// info/); `newPath` gets where it now is.
OSErr MoveIntoTrash(const std::string &itemPath, const std::string &trash, TrashNaming naming,
                    std::string *newPath);

}  // namespace vigil::files
