#pragma once

#include <QString>

// The updater program beside Sitelark and what Sitelark hands it.
namespace Updater {

// The program's version: the only version value in use, compared by the update endpoint alone.
inline constexpr char Version[] = "120.1";

// "/u" followed by the version, with no blank.
QString argument();
// "Relayn" ("Relayn.exe" on Windows).
QString fileName();
// The updater in the folder of the running executable, or the program set by setPath.
QString path();
void setPath(const QString &program); // a stand-in (tests); empty returns to the one beside us

} // namespace Updater
