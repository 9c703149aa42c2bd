#pragma once

#include <QDate>

// When the New-Year greeting is shown: inside its dates, and only while "N" in section "General"
// still says it has not been shown.
namespace Greeting {

// From 1 January 2012 up to and including 10 January 2012.
bool insideDates(QDate today);
// Today by the clock, and the flag from the settings file (true when absent or unreadable).
bool due();

} // namespace Greeting
