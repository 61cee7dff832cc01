/*
 * Keeps key-value entries in insertion order in a vector, with a map from key to index. Setting an
 * existing key replaces its value without moving the entry.
 */
#include "platform/desktop/archive/archived_dictionary.hpp"

namespace vigil::desktop::archive {

void ArchivedDictionary::Set(std::string key, ArchivedValue value) {
  if (const auto found = positions_.find(key); found != positions_.end()) {
    entries_[found->second].second = std::move(value);
    return;
  }
  // entries_.size() before the push is the index the new entry gets.
  positions_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(value));
}

const ArchivedValue* ArchivedDictionary::Find(std::string_view key) const {
  const auto found = positions_.find(key);
  return found == positions_.end() ? nullptr : &entries_[found->second].second;
}

}  // namespace vigil::desktop::archive
