#pragma once

#include <QList>

class QApplication;
class QWidget;

// The program start: application title (Version::programTitle) and the windows. The main window and
// the start-up window are created at start; every other window once, when first asked for (its
// menu entry or button, the main window's label, a search reading its options, the start-up
// window's steps).
namespace Startup {

void setUpApplication(QApplication &app);
// Returns the windows created at start, in the order they were created.
QList<QWidget *> createWindows();
// The operations one window triggers in another, creating the other when it does not exist yet.
void connectWindows();
void destroyWindows();

} // namespace Startup
