/*
 * The body is empty, so a call returns at once whatever the option.
 */
#include "browser/navigationsound.h"

void EnableDisableIESound([[maybe_unused]] int option) { }
