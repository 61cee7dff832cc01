/*
 * Turns the direct object of an open-documents event into file paths. A list is decoded into its
 * items, and any other direct object is taken as a single item. Each item is then resolved through
 * the alias or file-spec routines. The first item that fails stops the walk, and its error is
 * returned.
 */
#include "platform/events/event_documents.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/alias_records.hpp"
#include "platform/files/item_locator.hpp"

#include <cstring>

namespace vigil::events {
namespace {

OSErr PathOfItem(const EventItem &item, std::string *path) {
  if (item.type == typeAlias) {
    return files::ResolveAliasRecord(item.bytes, nullptr, path, nullptr, nullptr);
  }
  // A typeFSS item is used only when its size is exactly one FSSpec; one of another size falls
  // through to errAEWrongDataType.
  if (item.type == typeFSS && item.bytes.size() == sizeof(FSSpec)) {
    FSSpec fileSpec;
    std::memcpy(&fileSpec, item.bytes.data(), sizeof fileSpec);
    return files::PathFromSpec(&fileSpec, path);
  }
  return errAEWrongDataType;
}

}  // namespace

OSErr DocumentPathsOfEvent(const std::vector<EventItem> &items, std::vector<std::string> *paths) {
  const EventItem *directObject = FindEventItem(items, false, keyDirectObject);
  if (directObject == nullptr) return errAEDescNotFound;
  std::vector<EventItem> documents;
  if (directObject->type == typeAEList) {
    const auto list = DecodeEventItems(directObject->bytes);
    // Damaged list data is reported as errAEBadListItem, not as a wrong type.
    if (!list) return errAEBadListItem;
    documents = *list;
  } else {
    documents.push_back(*directObject);
  }
  // Cleared only once the direct object has been found and decoded; an item that fails later still
  // leaves the paths of the items before it.
  paths->clear();
  for (const EventItem &document : documents) {
    std::string path;
    if (const OSErr error = PathOfItem(document, &path); error != noErr) return error;
    paths->push_back(std::move(path));
  }
  return noErr;
}

}  // namespace vigil::events
