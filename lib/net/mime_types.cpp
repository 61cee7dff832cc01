/*
 * Maps a file-name extension to a MIME type by a linear scan of a fixed table of 69 rows ended by
 * a null row. Each row's extension is measured with strlen and compared only when its length
 * equals the caller's count; the comparison ignores case. The first matching row's type is copied
 * without a terminator and cut to the caller's buffer. The table's ascending order is kept, but
 * the scan does not use it.
 */
#include "lib/net/mime_types.h"

#include <algorithm>
#include <cstring>

#include "lib/text/text_compare.h"

// The final all-null row is what stops the scan, so new rows go before it and the array size must
// grow with them. The tests expect 69 rows in ascending strcmp order.
extern "C" const ExtensionToMIMEEntry kExtensionToMIMETable[70] = {
    {"ai", "application/postscript"},
    {"au", "audio/basic"},
    {"bcpio", "application/x-bcpio"},
    {"bin", "application/x-javascript"},
    {"cer", "application/x-x509-ca-cert"},
    {"cert", "application/x-x509-ca-cert"},
    {"cgi", "text/plain"},
    {"class", "application/octet-stream"},
    {"cpio", "application/x-cpio"},
    {"csh", "application/x-csh"},
    {"doc", "application/msword"},
    {"dvi", "application/x-dvi"},
    {"eps", "application/postscript"},
    {"gif", "image/gif"},
    {"gtar", "application/x-gtar"},
    {"gz", "application/x-gzip"},
    {"hdf", "application/x-hdf"},
    {"hqx", "application/mac-binhex40"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"java", "application/java"},
    {"jpe", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"latex", "application/x-latex"},
    {"moov", "video/quicktime"},
    {"mov", "video/quicktime"},
    {"movie", "video/x-sgi-movie"},
    {"mpe", "video/mpeg"},
    {"mpeg", "video/mpeg"},
    {"mpegv", "video/mpeg"},
    {"mpg", "video/mpeg"},
    {"mpv", "video/mpeg"},
    {"pbm", "image/x-portable-bitmap"},
    {"pdf", "application/pdf"},
    {"pgm", "image/x-portable-graymap"},
    {"pnm", "image/x-portable-anymap"},
    {"ppm", "application/x-portable-pixmap"},
    {"ppt", "application/x-powerpoint"},
    {"ps", "application/postscript"},
    {"qt", "video/quicktime"},
    {"ra", "audio/x-pn-realaudio"},
    {"ram", "audio/x-pn-realaudio"},
    {"ras", "image/x-cmu-raster"},
    {"rgb", "image/x-rgb"},
    {"rtf", "application/rtf"},
    {"sgm", "text/x-sgml"},
    {"sgml", "text/x-sgml"},
    {"sh", "application/x-sh"},
    {"shar", "application/x-shar"},
    {"shtml", "text/html"},
    {"snd", "audio/basic"},
    {"tar", "application/x-tar"},
    {"taz", "application/x-compress"},
    {"tcl", "application/x-tcl"},
    {"tex", "application/x-tex"},
    {"texi", "application/x-texinfo"},
    {"texinfo", "application/x-texinfo"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"txt", "text/plain"},
    {"vbs", "video/mpeg"},
    {"wav", "audio/x-wav"},
    {"xbm", "image/x-xbitmap"},
    {"xls", "application/x-excel"},
    {"xpm", "image/x-xpixmap"},
    {"xwd", "image/x-xwindowdump"},
    {"z", "application/x-compress"},
    {"zip", "application/zip"},
    {nullptr, nullptr},
};

extern "C" Boolean MapFilenameExtensionToMIMEType(UInt32 extensionLength, const char *extension, UInt32 bufferSize,
                                                  UInt32 *outLength, char *outBuffer) {
  // A null extension fails before the table is touched. An extensionLength of 0 matches no row,
  // because every extension in the table has at least one byte.
  if (extension == nullptr) return 0;
  for (const ExtensionToMIMEEntry *entry = kExtensionToMIMETable; entry->extension != nullptr; ++entry) {
    const UInt32 length = static_cast<UInt32>(std::strlen(entry->extension));
    // Lengths must match exactly, so "htmlx" passed with length 3 compares as "htm" and gets
    // text/html, while "jpgs" with length 4 finds nothing.
    if (length != extensionLength || TextCompare(extension, extensionLength, entry->extension, length, 0) != 0)
      continue;
    // With a null buffer nothing is copied and the reported length is 0, yet a match still returns
    // 1. For "jpg" with bufferSize 5, the 10 bytes of "image/jpeg" are cut to "image" and 5 is
    // reported.
    const UInt32 copied = outBuffer != nullptr ? std::min<UInt32>(bufferSize, std::strlen(entry->mimeType)) : 0;
    if (copied > 0) std::memcpy(outBuffer, entry->mimeType, copied);
    // No terminator is written, so callers must rely on *outLength or their own count.
    if (outLength != nullptr) *outLength = copied;
    return 1;
  }
  return 0;
}
