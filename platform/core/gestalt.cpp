/*
 * Answers feature queries from a three-entry table by linear search. A matched selector writes its
 * bit mask to the response; an unmatched one returns gestaltUndefSelectorErr and leaves the
 * response untouched.
 */
#include "platform/core/gestalt.h"

#include <array>
#include <utility>

namespace {

// Each answer sets bit n for attribute n as 1 << n, so several features combine into one mask.
constexpr std::array<std::pair<OSType, SInt32>, 3> kAnswers = {{
    {gestaltFSAttr, (1 << gestaltHasFSSpecCalls) | (1 << gestaltHasFileSystemManager) |
                        (1 << gestaltFSSupports2TBVols) | (1 << gestaltHasHFSPlusAPIs)},
    {gestaltResourceMgrBugFixesAttrs, 1 << gestaltRMTakesFSRefs},
    {gestaltAliasMgrAttr, 1 << gestaltAliasMgrSupportsFSCalls},
}};

}  // namespace

extern "C" OSErr Gestalt(OSType selector, SInt32 *response) {
  if (response == nullptr) return paramErr;
  for (const auto &[known, answer] : kAnswers) {
    if (known == selector) {
      *response = answer;
      return noErr;
    }
  }
  return gestaltUndefSelectorErr;
}
