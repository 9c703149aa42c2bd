#pragma once

#include <QDate>
#include <QString>

// Starting the updater and waiting for it, at most once a calendar day ("UpdDate" in section
// "Updater" of the settings file holds the day of the last completed check).
namespace Handover {

// How often the wait looks at the updater; the windows are served in between.
inline constexpr int WaitStepMs = 50;

// A check is due when today is later than the last one; a missing or unreadable date lets it run.
bool due(QDate today, QDate lastCheck);

// When a check is due, starts FileName with Updater::argument() and waits for it to end, then
// stores today as "UpdDate". Returns whether the updater ran to its end. An updater that cannot
// be started changes nothing and shows nothing.
bool ShellExecute_AndWait(const QString &FileName);

// The command "Проверка обновлений": stores 1 January 1999 as "UpdDate" first, so the updater
// always runs.
bool forcedCheck(const QString &FileName);

} // namespace Handover
