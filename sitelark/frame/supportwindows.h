#pragma once

class QWidget;

// The support and the greeting window both disable the main window, and on a first start inside
// the greeting's dates both are up at once: closing one gives the main window its input back only
// when the other is gone too.
namespace SupportWindows {
// Called by either window after its own close has enabled the main window.
void closed(const QWidget *closing);
} // namespace SupportWindows
