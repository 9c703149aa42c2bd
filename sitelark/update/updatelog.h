#pragma once

#include <QLoggingCategory>

// What the update check decides and does: due or not, the updater started, its end, the date
// stored; and the advertised links loaded.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
