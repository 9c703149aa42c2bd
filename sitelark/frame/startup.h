#pragma once

#include <QList>

class QApplication;
class QWidget;

// The program start: application title (Version::programTitle) and the ten windows, each once, in their fixed order.
namespace Startup {

void setUpApplication(QApplication &app);
// Returns the windows in the order they were created.
QList<QWidget *> createWindows();
// The operations one window triggers in another, connected once all windows exist.
void connectWindows();
void destroyWindows();

} // namespace Startup
