#pragma once

#include "base/memotext.h"

class QPlainTextEdit;

// The number of lines of a multi-line text box, counted as memoLines counts them.
qsizetype memoLineCount(const QPlainTextEdit *memo);
