#pragma once

class QApplication;
class QIcon;

// What both programs set up at start so that they sit on the desktop like its own programs.
namespace DesktopSetup {

// Loads Qt's own texts (buttons, dialogs, context menus) for the user's locale, registers the
// windows' font and gives every window the program's icon. Safe to call again: the locale of the
// latest call wins.
void apply(QApplication &app);

// The program's icon, from the program itself, so a copy that is not installed shows it too.
QIcon icon();

} // namespace DesktopSetup
