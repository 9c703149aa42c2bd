#pragma once

#include "base/inifile.h"

#include <QString>

// The program's own files: the executable's folder, the data folder and the settings file.
//
// A copy whose executable finds "../share/sitelark" is an installed one: its data comes from that
// folder and what it writes goes to the per-user configuration folder, whoever runs it. A copy run
// from its build or unpacked folder keeps its data and settings beside the executable.
namespace ProgramFolder {

// The executable's folder with a trailing separator.
QString path();
QString file(const QString &relativeName);
// A stand-in for the executable's folder (tests); empty returns to the real one.
void setExecutableFolder(const QString &folder);

// Whether the executable's folder has "../share/sitelark" beside it.
bool isInstalled();
// "../share/sitelark" of an installed copy, else the executable's folder; no trailing separator.
QString dataFolder();

// "Settings.ini" in the per-user configuration folder for an installed copy, or when the
// executable's folder cannot be written; else beside the executable.
QString settingsFile();
void setSettingsFile(const QString &fileName); // an explicit file (tests, portable copies)
inline IniFile settings()
{
    return IniFile(settingsFile());
}
// A file of the program's own in the settings file's folder.
QString writableFile(const QString &name);

} // namespace ProgramFolder
