#pragma once

#include <QString>

// Where the program's save dialogs open: in the folder last used, else in the user's home folder,
// and never in a folder that cannot be written (the temporary folder is the last resort).
namespace SaveLocation {

// The path to propose for the name: the name as it is when its folder is given and can be
// written; otherwise its file name in the first writable of the folder last used and home.
QString proposed(const QString &fileName);
// The folder to open a folder dialog in: the given one when it can be written, else as above.
QString startFolder(const QString &folder);
// Remembers the folder of a file the user chose to save.
void remember(const QString &savedFile);
void forget(); // tests: as at program start

} // namespace SaveLocation
