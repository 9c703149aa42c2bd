#pragma once

class TForm7;

// For the start-up benchmark: when SITELARK_READY_PROBE is set, the moment the start-up window has
// closed and the main window takes input, the program prints "ready" and ends.
namespace ReadyProbe {
void watch(TForm7 *startupWindow);
}
