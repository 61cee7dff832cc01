/*
 * Accepts a dragged file or folder path, shows it in an attached text field, stores it in user
 * defaults under an optional key, tells a delegate and posts a notification; boxes observing the
 * same name take the path up through pathDidChange. awakeFromNib registers for dragging; the
 * destructor undoes it.
 */
#include "app/drag_and_drop_box.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/desktop/file_existence.hpp"

namespace vigil::app {

DragAndDropBox::DragAndDropBox(BoxView &view, desktop::UserDefaults *defaults,
                               desktop::NotificationCenter &center)
    : mView(view), mDefaults(defaults), mCenter(center) {}

// Clearing the notification name and key removes this box as observer, so the center cannot call
// it after it is destroyed.
DragAndDropBox::~DragAndDropBox() {
  mView.unregisterDraggedTypes();
  setDragTypes(std::nullopt);
  setNotificationName(std::nullopt, std::nullopt, std::nullopt);
}

DragAndDropBox *DragAndDropBox::awakeFromNib() {
  setDragTypes(std::vector<std::string>{desktop::kFilenamesPboardType});
  mView.registerForDraggedTypes(*mDragTypes);
  mIsHilited = false;
  return this;
}

void DragAndDropBox::setDragTypes(std::optional<std::vector<std::string>> types) {
  mDragTypes = std::move(types);
}

std::vector<std::string> DragAndDropBox::draggedPaths(const desktop::DraggingInfo &sender) {
  const desktop::Pasteboard &pasteboard = sender.draggingPasteboard();
  // The type found is kept in mDesiredType; with no drag types set, nothing is accepted.
  mDesiredType = mDragTypes ? pasteboard.availableTypeFromArray(*mDragTypes) : std::nullopt;
  if (!mDesiredType) return {};
  return pasteboard.propertyListForType(*mDesiredType);
}

unsigned DragAndDropBox::draggingEntered(const desktop::DraggingInfo &sender) {
  const size_t count = draggedPaths(sender).size();
  mIsHilited = true;
  hilite();
  // A drag of more than one path is refused, though the box still highlights; a drag with no path
  // is accepted.
  return count <= 1 ? desktop::kDragOperationGeneric : desktop::kDragOperationNone;
}

void DragAndDropBox::concludeDragOperation(const desktop::DraggingInfo &sender) {
  const std::vector<std::string> paths = draggedPaths(sender);
  // A drop whose pasteboard holds no path has nothing to hand on.
  if (!paths.empty()) {
    std::string path = paths.front();
    bool isDirectory = false;
    // A path that does not exist is taken as a file, so with mUseParentForDraggedFiles its folder
    // is used.
    if (!desktop::FileExistsAtPath(path, &isDirectory)) isDirectory = false;
    if (mUseParentForDraggedFiles && !isDirectory) path = FolderOfPath(path);
    if (mTextField != nullptr) {
      mTextField->setStringValue(path);
      mTextField->setTextColor(desktop::TextColor::kBlack);
    }
    if (mPrefKey && mDefaults != nullptr) mDefaults->setObjectForKey(path, *mPrefKey);
    // The delegate gets every dropped path, not just the one shown.
    if (mDelegate != nullptr) mDelegate->filesDropped(this, paths);
    post(path);
  }
  mIsHilited = false;
  hilite();
}

void DragAndDropBox::post(const std::string &path) {
  if (mNotificationName && mNotificationKey) {
    mCenter.postNotificationName(*mNotificationName, this, {{*mNotificationKey, path}});
  }
}

void DragAndDropBox::setPath(const std::string &path, bool notify) {
  if (mTextField != nullptr) mTextField->setStringValue(path);
  if (mPrefKey && mDefaults != nullptr) mDefaults->setObjectForKey(path, *mPrefKey);
  if (mDelegate != nullptr) mDelegate->filesDropped(this, {path});
  // Paths set from a notification pass false here, so the boxes do not keep posting to one
  // another.
  if (notify) post(path);
}

void DragAndDropBox::setNotificationName(std::optional<std::string> name,
                                         std::optional<std::string> key,
                                         std::optional<std::string> prefKey) {
  // A name without a key, or a key without a name, changes nothing, the pref key included.
  if (name.has_value() != key.has_value()) return;
  if (key != mNotificationKey) mNotificationKey = std::move(key);
  if (prefKey != mPrefKey) mPrefKey = std::move(prefKey);
  if (name != mNotificationName) {
    if (mNotificationName) mCenter.removeObserver(this, *mNotificationName, nullptr);
    mNotificationName = std::move(name);
    if (mNotificationName) {
      mCenter.addObserver(
          this, [this](const desktop::Notification &notification) { pathDidChange(notification); },
          *mNotificationName, nullptr);
    }
  }
}

void DragAndDropBox::pathDidChange(const desktop::Notification &notification) {
  // A box ignores its own posts.
  if (!mNotificationKey || notification.object == this) return;
  const auto found = notification.userInfo.find(*mNotificationKey);
  if (found != notification.userInfo.end()) setPath(found->second, false);
}

}  // namespace vigil::app
