// The Help menu of every window: the user guide, opened in the default
// browser, and the About box with the version, the licence and the links.
#pragma once

#include <QString>

class QMainWindow;
class QWidget;

namespace vigil::qt {

// The user guide's first page: under share/vigil/help beside the program,
// wherever it is installed, or in the source tree for a program not installed.
QString UserGuidePath();

// The text of the About box (rich text: it holds links).
QString AboutText();

void AddHelpMenu(QMainWindow *window);

}  // namespace vigil::qt
