/*
 * Defines the one logging category that the update code writes to.
 */
#include "update/updatelog.h"

Q_LOGGING_CATEGORY(lcUpdate, "sitelark.update")
