#include "net/httplog.h"

Q_LOGGING_CATEGORY(lcHttp, "sitelark.http")
