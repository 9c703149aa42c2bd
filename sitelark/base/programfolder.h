#pragma once

#include "base/inifile.h"

#include <QString>

// The program's own files: the executable's folder and the settings file.
namespace ProgramFolder {

// The executable's folder with a trailing separator.
QString path();
QString file(const QString &relativeName);

// "Settings.ini" beside the executable, or in the per-user configuration folder when the
// executable's folder cannot be written.
QString settingsFile();
void setSettingsFile(const QString &fileName); // an explicit file (tests, portable copies)
inline IniFile settings()
{
    return IniFile(settingsFile());
}

} // namespace ProgramFolder
