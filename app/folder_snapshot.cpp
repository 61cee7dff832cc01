/*
 * Takes and updates folder snapshots: entries with inode, size and modification time, kept in
 * inode order, and their names packed into one buffer, each terminated and found by offset. Take
 * lists the whole folder, reading statuses on helper threads while the listing goes on; Refresh
 * re-reads only the names given plus entries marked for every check. CompareSnapshots pairs two
 * snapshots by inode, then by name, into kinds of change, and ContentChangeLog turns those into
 * display lines.
 */
#include "app/folder_snapshot.hpp"

#include "app/entry_statuses.hpp"
#include "platform/core/result_codes.h"
#include "platform/desktop/localized_strings.hpp"
#include "platform/files/file_descriptor.hpp"
#include "platform/files/folder_entries.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <span>
#include <tuple>

namespace vigil::app {
namespace {

using Entry = FolderSnapshot::Entry;

// The folder open for status calls relative to it.
files::FileDescriptor OpenFolder(const std::string &path) {
  // O_DIRECTORY makes a path that is not a folder fail, which ErrorOfErrno turns into dirNFErr.
  return files::FileDescriptor(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

OSErr ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EACCES:
    case EPERM: return permErr;
    case ENOMEM: return memFullErr;
    default: return ioErr;
  }
}

// A name seen in only one of the two snapshots, with its entry.
struct Unmatched {
  std::string_view name;
  const Entry *entry;
};

bool ByName(const Unmatched &a, const Unmatched &b) { return a.name < b.name; }

}  // namespace

OSErr FolderSnapshot::Take(const std::string &folderPath, FolderSnapshot *snapshot,
                           const FolderSnapshot *previous) {
  const files::FileDescriptor folder = OpenFolder(folderPath);
  if (folder.get() < 0) return ErrorOfErrno(errno);
  FolderSnapshot taken;
  // With room for the folder as it was and some growth, the arrays stay put
  // while the folder is read, so the status reads can start on the entries read
  // so far; past that room the rest wait until the folder is read.
  std::optional<EntryStatusPipeline> pipeline;
  std::size_t statusesRead = 0;
  // Without a previous snapshot there is no size to plan for, so no pipeline runs and every status
  // is read after the listing.
  if (previous != nullptr) {
    // Growth room: 8,000 previous entries and 100,000 name bytes reserve 9,064 entries and 113,524
    // bytes.
    taken.entries_.reserve(previous->entries_.size() + previous->entries_.size() / 8 + 64);
    taken.names_.reserve(previous->names_.size() + previous->names_.size() / 8 + 1024);
    // Helpers are one fewer than the thread count because this thread reads too when it finishes;
    // below 8,192 previous entries there are none.
    if (const std::size_t threads = StatusThreadsFor(previous->entries_.size()); threads > 1) {
      pipeline.emplace(folder.get(), taken.names_.data(), taken.entries_.data(), threads - 1);
    }
  }
  constexpr std::size_t kPublishEvery = 1024;
  // Each name is terminated for the status calls.
  const OSErr error = files::ForEachFolderEntry(folderPath, [&](const files::FolderEntry &item) {
    // Name offsets are 32-bit, so a name that would end past that range is not added and the
    // callback answers false.
    if (taken.names_.size() + item.name.size() + 1 > std::numeric_limits<std::uint32_t>::max()) {
      return false;
    }
    // Growing either buffer past its room would move memory the helpers read, so they are stopped
    // first; statusesRead keeps how many leading entries have a status.
    if (pipeline && (taken.entries_.size() == taken.entries_.capacity() ||
                     taken.names_.size() + item.name.size() + 1 > taken.names_.capacity())) {
      statusesRead = pipeline->stop();  // before the arrays move
      pipeline.reset();
    }
    taken.entries_.push_back({0, 0, 0, static_cast<std::uint32_t>(taken.names_.size()),
                              static_cast<std::uint16_t>(item.name.size()), false});
    taken.names_ += item.name;
    taken.names_ += '\0';
    // Publishing every 1,024 entries lets helpers start while the listing goes on; the count
    // published covers only names already appended.
    if (pipeline && taken.entries_.size() % kPublishEvery == 0) pipeline->publish(taken.entries_.size());
    return true;
  });
  // On a listing error nothing is written to *snapshot; a pipeline still running is stopped by its
  // destructor.
  if (error != noErr) return error;
  if (pipeline) {
    pipeline->publish(taken.entries_.size());
    statusesRead = pipeline->finish();
    pipeline.reset();
  }
  // Statuses the pipeline did not read are read here, from statusesRead on; with no pipeline that
  // is every entry.
  ReadEntryStatuses(folder.get(), taken.names_.data(), std::span(taken.entries_).subspan(statusesRead));
  std::erase_if(taken.entries_, [](const Entry &entry) { return entry.size == kVanishedEntry; });
  std::sort(taken.entries_.begin(), taken.entries_.end(), taken.inodeOrder());
  *snapshot = std::move(taken);
  return noErr;
}

OSErr FolderSnapshot::Refresh(const std::string &folderPath, const FolderSnapshot &previous,
                              std::vector<std::string> touched, FolderSnapshot *snapshot, bool *changed) {
  *changed = false;
  const files::FileDescriptor folder = OpenFolder(folderPath);
  if (folder.get() < 0) return ErrorOfErrno(errno);
  std::erase_if(touched, [](const std::string &name) { return !files::IsFolderEntryName(name); });
  // Entries read at every check join the touched ones when they moved on.
  for (const Entry &entry : previous.entries_) {
    // Only entries marked readEveryCheck (folders and multiply-linked files, as ReadEntryStatus
    // sets it) are re-read; any change, vanishing included, adds the name to touched.
    if (!entry.readEveryCheck) continue;
    const std::string_view name = previous.name(entry);
    Entry now = entry;
    ReadEntryStatus(folder.get(), name.data(), &now);
    if (now.size != entry.size || now.inode != entry.inode || now.modifiedNanoseconds != entry.modifiedNanoseconds) {
      touched.emplace_back(name);
    }
  }
  // With nothing touched, *snapshot is not written and *changed stays false, so the previous
  // snapshot stands.
  if (touched.empty()) return noErr;
  std::sort(touched.begin(), touched.end());
  // Sorted and deduplicated so each name is appended once and binary_search can find it.
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

  // The untouched entries as they were (still in inode order), then the
  // touched ones that exist now, read afresh and merged in.
  FolderSnapshot taken;
  taken.entries_.reserve(previous.entries_.size() + touched.size());
  taken.names_.reserve(previous.names_.size());
  const auto append = [&taken](std::string_view name, Entry entry) {
    entry.nameOffset = static_cast<std::uint32_t>(taken.names_.size());
    entry.nameLength = static_cast<std::uint16_t>(name.size());
    taken.names_ += name;
    taken.names_ += '\0';
    taken.entries_.push_back(entry);
  };
  for (const Entry &entry : previous.entries_) {
    const std::string_view name = previous.name(entry);
    // Copying untouched entries in their previous order keeps them in inode order.
    if (!std::binary_search(touched.begin(), touched.end(), name)) append(name, entry);
  }
  const std::size_t untouched = taken.entries_.size();
  // Touched names get zeroed entries and fresh statuses; one gone from the folder vanishes, one
  // new to it joins the snapshot.
  for (const std::string &name : touched) append(name, Entry{});
  ReadEntryStatuses(folder.get(), taken.names_.data(), std::span(taken.entries_).subspan(untouched));
  const auto read = taken.entries_.begin() + static_cast<std::ptrdiff_t>(untouched);
  const auto readEnd =
      std::remove_if(read, taken.entries_.end(), [](const Entry &entry) { return entry.size == kVanishedEntry; });
  // Only the fresh part needs sorting before the merge: untouched inodes 3, 8 and read ones 9, 5
  // give 3, 5, 8, 9.
  std::sort(read, readEnd, taken.inodeOrder());
  std::inplace_merge(taken.entries_.begin(), read, readEnd, taken.inodeOrder());
  taken.entries_.erase(readEnd, taken.entries_.end());
  *snapshot = std::move(taken);
  *changed = true;
  return noErr;
}

std::vector<ContentChange> CompareSnapshots(const FolderSnapshot &before, const FolderSnapshot &after,
                                            std::size_t keep, std::size_t *total) {
  // Both are in inode order: the same inode under the same name is the same
  // item (modified when its size or time moved), under another name a rename.
  // What is left over on either side is matched by name: a name whose inode
  // changed was replaced, the rest were added or removed.
  // Names stay views into the snapshots until the kept few are copied out.
  struct Found {
    ContentChange::Kind kind;
    std::string_view name;
    std::string_view newName;
  };
  std::vector<Found> changes;
  std::vector<Unmatched> removed;
  std::vector<Unmatched> added;
  const auto &old = before.entries();
  const auto &now = after.entries();
  std::size_t i = 0;
  std::size_t j = 0;
  // First pass, a merge over both inode orders: an inode only in before goes to removed, only in
  // after to added.
  while (i < old.size() || j < now.size()) {
    if (j == now.size() || (i < old.size() && old[i].inode < now[j].inode)) {
      removed.push_back({before.name(old[i]), &old[i]});
      ++i;
    } else if (i == old.size() || now[j].inode < old[i].inode) {
      added.push_back({after.name(now[j]), &now[j]});
      ++j;
    } else {
      const std::string_view oldName = before.name(old[i]);
      const std::string_view newName = after.name(now[j]);
      // E.g. inode 12 named a before and b after gives a rename from a to b; the same name with a
      // changed size or time gives a modification.
      if (oldName != newName) {
        changes.push_back({ContentChange::Kind::kRenamed, oldName, newName});
      } else if (old[i].size != now[j].size || old[i].modifiedNanoseconds != now[j].modifiedNanoseconds) {
        changes.push_back({ContentChange::Kind::kModified, newName, {}});
      }
      ++i;
      ++j;
    }
  }
  std::sort(removed.begin(), removed.end(), ByName);
  std::sort(added.begin(), added.end(), ByName);
  i = 0;
  j = 0;
  // Second pass over the leftovers by name: inode 5 named a before and inode 9 named a after meet
  // here as one replacement rather than a removal and an addition.
  while (i < removed.size() || j < added.size()) {
    if (j == added.size() || (i < removed.size() && removed[i].name < added[j].name)) {
      changes.push_back({ContentChange::Kind::kRemoved, removed[i++].name, {}});
    } else if (i == removed.size() || added[j].name < removed[i].name) {
      changes.push_back({ContentChange::Kind::kAdded, added[j++].name, {}});
    } else {
      changes.push_back({ContentChange::Kind::kReplaced, added[j].name, {}});
      ++i;
      ++j;
    }
  }
  *total = changes.size();
  // *total counts every change found; only the first keep by name, then new name, are copied out,
  // so keep 0 gives an empty result.
  const auto kept = changes.begin() + static_cast<std::ptrdiff_t>(std::min(keep, changes.size()));
  std::partial_sort(changes.begin(), kept, changes.end(), [](const Found &a, const Found &b) {
    return std::tie(a.name, a.newName) < std::tie(b.name, b.newName);
  });
  std::vector<ContentChange> first;
  for (auto change = changes.begin(); change != kept; ++change) {
    first.push_back({change->kind, std::string(change->name), std::string(change->newName)});
  }
  return first;
}

void ContentChangeLog::add(std::vector<ContentChange> changes, std::size_t total) {
  total_ += total;
  for (ContentChange &change : changes) {
    // Kept changes are capped at kKept across all calls, while total_ still counts every change
    // added.
    if (kept_.size() == kKept) break;
    kept_.push_back(std::move(change));
  }
}

std::vector<std::string> ContentChangeLog::lines() const {
  using desktop::FormatWithString;
  using desktop::LocalizedString;
  std::vector<std::string> lines;
  for (const ContentChange &change : kept_) {
    switch (change.kind) {
      case ContentChange::Kind::kAdded:
        lines.push_back(FormatWithString(LocalizedString("Added: %s"), change.name));
        break;
      case ContentChange::Kind::kRemoved:
        lines.push_back(FormatWithString(LocalizedString("Removed: %s"), change.name));
        break;
      case ContentChange::Kind::kModified:
        lines.push_back(FormatWithString(LocalizedString("Modified: %s"), change.name));
        break;
      case ContentChange::Kind::kReplaced:
        lines.push_back(FormatWithString(LocalizedString("Replaced: %s"), change.name));
        break;
      case ContentChange::Kind::kRenamed:
        lines.push_back(
            FormatWithString(LocalizedString("Renamed: %s"), change.name + " \u2192 " + change.newName));
        break;
    }
  }
  // With, say, five changes in all and three kept, the last line reads "and 2 more."
  if (total_ > kept_.size()) {
    lines.push_back(desktop::FormatWithInteger(LocalizedString("and %d more."),
                                               static_cast<long long>(total_ - kept_.size())));
  }
  return lines;
}

}  // namespace vigil::app
