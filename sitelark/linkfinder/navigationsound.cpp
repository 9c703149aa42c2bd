/*
 * Does nothing: the call is accepted and its option ignored.
 */
#include "navigationsound.h"

void EnableDisableIESound([[maybe_unused]] int option) {}
