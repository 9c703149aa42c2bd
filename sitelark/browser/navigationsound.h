#pragma once

// The navigation-sound switch. The embedded engine plays no navigation sound, so the switch
// keeps its interface (0 off, 1 on) and changes nothing.
void EnableDisableIESound(int option);
