#include "lib/events/user_attention.h"

#include "platform/events/user_notification.h"

#include <cstring>

extern "C" OSErr AENotifyUser(SInt16, Handle sound, ConstStr255Param message, AEIdleUPP idleProc) {
  // The desktop shows the program's own icon with its notifications; icon
  // suites from resources have no place there.
  Str255 text{};
  if (message != nullptr) std::memcpy(text, message, message[0] + 1u);
  NMRec request{};
  request.qType = nmType;
  request.nmMark = 1;
  request.nmSound = sound;
  request.nmStr = text;
  return AEInteractWithUser(kNoTimeOut, &request, idleProc);
}
