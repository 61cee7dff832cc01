/*
 * Builds and reads file URL objects that keep an absolute POSIX path and a directory flag.
 * Creation turns a string object's UTF-8 path into that absolute form with AbsoluteLexicalPath,
 * and reading back wraps the stored path in a new string object.
 */
#include "platform/text/cf_url.h"

#include "platform/text/cf_object.hpp"
#include "platform/core/lexical_path.hpp"

#include <memory>

using vigil::text::kURLTypeID;

extern "C" CFTypeID CFURLGetTypeID(void) { return kURLTypeID; }

extern "C" CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath,
                                                  CFURLPathStyle pathStyle, Boolean isDirectory) {
  if (filePath == nullptr || filePath->typeID != vigil::text::kStringTypeID) return nullptr;
  if (pathStyle != kCFURLPOSIXPathStyle || filePath->utf8.empty()) return nullptr;
  auto absolute = vigil::AbsoluteLexicalPath(filePath->utf8);
  if (!absolute) return nullptr;
  // The caller owns the new object; release hands it out of the unique_ptr.
  return std::make_unique<VigilCFURL>(std::move(*absolute), isDirectory != 0).release();
}

extern "C" CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle) {
  if (url == nullptr || url->typeID != kURLTypeID || pathStyle != kCFURLPOSIXPathStyle) {
    return nullptr;
  }
  return vigil::text::MakeCFString(url->path);
}

extern "C" Boolean CFURLHasDirectoryPath(CFURLRef url) {
  // Answers the flag given at creation.
  return url != nullptr && url->typeID == kURLTypeID && url->isDirectory;
}
