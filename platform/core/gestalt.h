/* Feature queries: what this platform offers, answered from a fixed table of
 * the selectors the library asks about. */
#ifndef VIGIL_PLATFORM_CORE_GESTALT_H
#define VIGIL_PLATFORM_CORE_GESTALT_H

#include "platform/core/base_types.h"
#include "platform/core/result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  gestaltFSAttr = 0x66732020, /* 'fs  ': file system attributes */
  gestaltHasFSSpecCalls = 1,
  gestaltHasFileSystemManager = 2,
  gestaltFSSupports2TBVols = 5, /* the extended volume query with 64-bit sizes */
  gestaltHasHFSPlusAPIs = 12,   /* file references and Unicode names */
  gestaltResourceMgrBugFixesAttrs = 0x726D6267, /* 'rmbg': Resource Manager features */
  gestaltRMTakesFSRefs = 4,                     /* resource files opened by FSRef */
  gestaltAliasMgrAttr = 0x616C6973,             /* 'alis': Alias Manager features */
  gestaltAliasMgrSupportsFSCalls = 6            /* alias records of file references */
};

/* The answer for a selector; gestaltUndefSelectorErr for one not in the table. */
OSErr Gestalt(OSType selector, SInt32 *response);

#ifdef __cplusplus
}
#endif

#endif
