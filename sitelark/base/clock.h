#pragma once

#include <QDateTime>

// The current time, fixed by tests that must not depend on today's date.
namespace Clock {
QDateTime now();
void setFixed(const QDateTime &time); // an invalid time returns to the real clock
} // namespace Clock
