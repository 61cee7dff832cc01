// Text from files and documents (folder paths, names, messages) on its way to a
// terminal. Control characters in it could move the cursor, retitle the window
// or clear the screen, so they are shown as escapes instead.
#pragma once

#include <string>
#include <string_view>

namespace vigil::desktop {

// The text with every control character escaped: C0 characters (line breaks and
// tabs included) as \n, \r, \t or \xHH, DEL as \x7F, C1 characters as \u0080 to
// \u009F, and each byte that is not part of valid UTF-8 as \xHH. Everything
// else, the backslash included, is left as it is.
std::string EscapeForTerminal(std::string_view text);

}  // namespace vigil::desktop
