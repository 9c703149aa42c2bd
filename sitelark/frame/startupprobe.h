#pragma once

class QWidget;

// For the start-up benchmark: when SITELARK_STARTUP_PROBE is set, the first showing of the
// window prints "shown <resident kB>" and ends the program.
namespace StartupProbe {
void watch(QWidget *window);
}
