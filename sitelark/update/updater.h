#pragma once

#include <QString>

// The updater program beside Sitelark and what Sitelark hands it.
namespace Updater {

// "/u" followed by the update channel's version (Version::updateChannel), with no blank.
QString argument();
// "Relayn" ("Relayn.exe" on Windows).
QString fileName();
// The updater in the folder of the running executable, or the program set by setPath.
QString path();
void setPath(const QString &program); // a stand-in (tests); empty returns to the one beside us

} // namespace Updater
