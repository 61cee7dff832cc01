// Looking resources up without loading their data: automatic loading is off
// for the lookup alone and on again before anything else happens.
#pragma once

#include "platform/resources/resources.h"

namespace vigil::resources {

// Runs a lookup with loading off and answers its handle, with the Resource
// Manager's error in *error (resNotFound when there is no handle).
template <typename Lookup>
Handle LookUpUnloaded(Lookup lookup, OSErr *error) {
  SetResLoad(false);
  Handle found = lookup();
  *error = ResError();
  SetResLoad(true);
  if (*error == noErr && found == nullptr) *error = resNotFound;
  return *error == noErr ? found : nullptr;
}

// Opens a file's resource fork with a permission for the length of a scope,
// closing it and making the file that was current current again at its end.
class OpenResourceFork {
 public:
  OpenResourceFork(const FSSpec *file, SInt8 permission) : previous_(CurResFile()) {
    refNum_ = FSpOpenResFile(file, permission);
    error_ = ResError();
    if (refNum_ == -1 && error_ == noErr) error_ = openErr;
  }
  ~OpenResourceFork() { Close(); }
  OpenResourceFork(const OpenResourceFork &) = delete;
  OpenResourceFork &operator=(const OpenResourceFork &) = delete;

  OSErr error() const { return refNum_ == -1 ? error_ : OSErr(noErr); }
  SInt16 refNum() const { return refNum_; }

  // Closes the file (writing its changes) and answers the close's error.
  OSErr Close() {
    if (refNum_ == -1) return noErr;
    CloseResFile(refNum_);
    const OSErr error = ResError();
    refNum_ = -1;
    if (previous_ != 0) UseResFile(previous_);
    return error;
  }

 private:
  SInt16 previous_;
  SInt16 refNum_ = -1;
  OSErr error_ = noErr;
};

}  // namespace vigil::resources
