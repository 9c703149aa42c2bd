#pragma once

#include <QLoggingCategory>

// The browser layer's debug lines: navigations, completions, time-outs and failed document
// operations. Off by default; QT_LOGGING_RULES="sitelark.browser.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
