/*
 * Debug lines stay silent until a logging rule enables them, as the category starts at QtInfoMsg.
 */
#include "browser/browserlog.h"

Q_LOGGING_CATEGORY(lcBrowser, "sitelark.browser", QtInfoMsg)
