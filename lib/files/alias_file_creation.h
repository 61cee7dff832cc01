/* Making alias files: a file standing for a target item, with the target's type
 * and creator, the alias flag, and the target's alias record as resource
 * 'alis' 0 in its resource fork. */
#ifndef VIGIL_LIB_FILES_ALIAS_FILE_CREATION_H
#define VIGIL_LIB_FILES_ALIAS_FILE_CREATION_H

#include "platform/files/file_manager_types.h"
#include "platform/text/cf_string.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the alias file `name` in a folder: 0, -6705 for a missing argument,
 * -6743 for a name of more than 255 units, or the platform's error (the new
 * file is removed again when a step after its creation fails). outRef may be null. */
OSErr FSRefCreateFinderAliasFile(const FSRef *targetRef, const FSRef *folderRef, CFStringRef name,
                                 FSRef *outRef);

#ifdef __cplusplus
}
#endif

#endif
