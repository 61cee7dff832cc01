/*
 * TerminalBell beeps through SysBeep, which rings the controlling terminal's bell.
 */
#include "platform/desktop/sound.hpp"

#include "platform/events/alert_sound.h"

namespace vigil::desktop {

void TerminalBell::beep() { SysBeep(1); }

}  // namespace vigil::desktop
