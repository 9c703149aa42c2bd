#pragma once

#include <QLoggingCategory>

// The HTTP client's requests and their outcomes. Addresses are logged without user info;
// cookies and request bodies never are.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
