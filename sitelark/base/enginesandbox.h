#pragma once

// The page engine refuses to start its sandbox for root and would end the program at the first
// page load. For root, unless QTWEBENGINE_DISABLE_SANDBOX is set already, this switches the
// sandbox off and says so once on standard error, after the program's name. Called before the
// application is made.
namespace EngineSandbox {

void switchOffForRoot(const char *programName);

} // namespace EngineSandbox
