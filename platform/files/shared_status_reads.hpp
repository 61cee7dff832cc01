// The status of every item of a long listing, read by two threads at once: the
// caller reads from the front of the list while a background helper, shared by
// the whole process, reads from the back. Each item goes to whichever reaches
// it first, and the caller never waits for the helper: an item the helper is
// still reading when the caller gets there is read again by the caller. On a
// machine with a free core a folder's status calls take about a third less
// time; with none, the caller simply does them all. The helper's thread starts
// with the process's first long list and waits for work from then on.
#pragma once

#include "platform/files/listed_item.hpp"

#include <span>

namespace vigil::files {

// Reads one item's status by its name in the open folder (a link is not
// followed); hasStatus false when it cannot be read.
void ReadListedStatus(int folderFd, ListedItem &item);

// Reads the status of each item (by its name, relative to the open folder,
// links not followed) into the item; an item whose status cannot be read is
// left with hasStatus false.
void ReadListedStatuses(int folderFd, std::span<ListedItem> items);

}  // namespace vigil::files
