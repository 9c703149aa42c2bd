#pragma once

class QApplication;

// The program start: application title and the ten windows, each once, in their fixed order.
namespace Startup {

constexpr const char *ApplicationTitle = "Sitelark v1.2";

void setUpApplication(QApplication &app);
void createWindows();
void destroyWindows();

} // namespace Startup
