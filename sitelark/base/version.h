#pragma once

#include <QString>

// The program's version and the version its updater compares, both set in the build's CMake files.
namespace Version {
QString program();       // "1.2"
QString updateChannel(); // "120.1": what the update endpoint compares
QString programTitle();  // "Sitelark v1.2": the application's title
} // namespace Version
