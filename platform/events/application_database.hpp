// The applications the desktop knows, as the platform's desktop database finds
// them by creator: the programs of the desktop entries, each with the creator
// its Finder information carries.
#pragma once

#include "platform/core/base_types.h"

#include <sys/types.h>

#include <string>

namespace vigil::events {

// The creator in the Finder information of a program file; 0 when it has none
// (or cannot be read).
OSType CreatorOfProgramFile(const std::string &path);

// The creator of a running process: the one in its program file's Finder
// information, else the unknown creator '????'.
OSType CreatorOfProcessProgram(pid_t pid);

// The type of a running process: 'FNDR' for the file manager, else 'APPL'.
OSType ProcessTypeOf(bool isFileManager);

// The signature of a running process: 'MACS' for the file manager, else its
// program's creator (the program file is read only then).
OSType ProcessSignatureOf(pid_t pid, bool isFileManager);

// The program file of the first application (most important desktop entry
// first) whose Finder information carries the creator. nsvErr when none does,
// as a walk over every volume's desktop database ends when no volume is left;
// paramErr for the creator 0, which no application carries.
OSErr FindApplicationByCreator(OSType creator, FSSpec *application);

}  // namespace vigil::events
