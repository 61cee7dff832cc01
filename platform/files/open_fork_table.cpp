/*
 * Keeps the open forks in one ordered map under a mutex. Numbers are handed out lowest-free-first.
 * Every query copies its answer out under the lock, so callers never hold a reference into the
 * map.
 */
#include "platform/files/open_fork_table.hpp"

#include <map>
#include <mutex>

namespace vigil::files {
namespace {

// Numbers stay small and positive, like the platform's: 1 to 32767.
constexpr SInt16 kLastRefNum = 0x7FFF;

struct Table {
  std::mutex mutex;
  // Ordered by number: AddOpenFork's gap search and the increasing order of OpenForkNumbers both
  // depend on this.
  std::map<SInt16, OpenFork> forks;
};

Table &TheTable() {
  static Table table;
  return table;
}

}  // namespace

std::optional<SInt16> AddOpenFork(const OpenFork &fork) {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  // Walks the used numbers in order and stops at the first gap. With 1, 2 and 4 in use, the loop
  // breaks at 4 and the new fork gets 3. Nothing is returned only when 32767 itself is reached
  // while in use.
  SInt16 refNum = 1;
  for (const auto &[used, ignored] : table.forks) {
    if (used != refNum) break;
    if (refNum == kLastRefNum) return std::nullopt;
    ++refNum;
  }
  table.forks.emplace(refNum, fork);
  return refNum;
}

std::optional<OpenFork> OpenForkOf(SInt16 refNum) {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto found = table.forks.find(refNum);
  if (found == table.forks.end()) return std::nullopt;
  // The copy also copies the resource pointer, so the shared bytes stay alive while the caller
  // uses it.
  return found->second;
}

std::vector<SInt16> OpenForkNumbers() {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  std::vector<SInt16> numbers;
  for (const auto &entry : table.forks) numbers.push_back(entry.first);
  return numbers;
}

std::optional<OpenFork> RemoveOpenFork(SInt16 refNum) {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  const auto found = table.forks.find(refNum);
  if (found == table.forks.end()) return std::nullopt;
  // The fork is copied out before erase, because `found` is invalid afterwards.
  OpenFork fork = found->second;
  table.forks.erase(found);
  return fork;
}

bool IsItemOpen(ItemKey key) {
  Table &table = TheTable();
  std::lock_guard lock(table.mutex);
  // A linear scan over all numbers, so both a data and a resource opening of the item count.
  for (const auto &entry : table.forks) {
    if (entry.second.key == key) return true;
  }
  return false;
}

}  // namespace vigil::files
