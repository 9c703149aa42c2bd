#pragma once

#include "backlinks/donorpage.h"

#include <QColor>

// The colour a verdict is shown in: green for ok, red when the link is gone (missing, page-error),
// orange for a link that is there but counts for less.
QColor verdictColor(Backlinks::Verdict verdict);
