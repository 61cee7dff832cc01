// The desktop application: its windows, one per document, on the display.
#pragma once

namespace vigil::qt {

// Gives Qt's own texts (the standard buttons, the file dialogs) the user's
// language, where Qt's translations are installed.
void LoadToolkitTranslations();

// Runs `vigil [FILE...]`: opens each file as a document, or an untitled one
// when none is given; answers the exit status once the last window has closed.
int RunDesktopApplication(int argc, char **argv);

}  // namespace vigil::qt
