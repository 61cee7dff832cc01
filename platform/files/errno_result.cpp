/*
 * Maps POSIX error numbers onto the platform's file-system result codes with one switch. Several
 * numbers share a code, and any number not listed becomes ioErr. ResultFromWriteErrno differs only
 * in reading EFBIG as a full disk.
 */
#include "platform/files/errno_result.hpp"

#include "platform/core/result_codes.h"

#include <cerrno>

namespace vigil::files {

OSErr ResultFromErrno(int error) {
  switch (error) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EISDIR: return notAFileErr;
    case EACCES:
    case EPERM: return afpAccessDenied;
    case EROFS: return wPrErr;
    case ENOSPC:
    case EDQUOT: return dskFulErr;
    case EEXIST:
    case ENOTEMPTY: return dupFNErr;
    case ENAMETOOLONG:
    case EINVAL: return bdNamErr;
    case EBUSY:
    case ETXTBSY: return fBsyErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case ENOMEM: return memFullErr;
    case EXDEV: return badMovErr;
    // A symbolic link refused by O_NOFOLLOW reports as a missing file.
    case ELOOP: return fnfErr;
    default: return ioErr;
  }
}

OSErr ResultFromWriteErrno(int error) {
  return error == EFBIG ? OSErr{dskFulErr} : ResultFromErrno(error);
}

}  // namespace vigil::files
