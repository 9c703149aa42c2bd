#pragma once

#include <QtGlobal>

class Browser;

// The script switch of the thematic search: option 1 lets the browser's own page run page scripts,
// every other option forbids them, for every page it loads from then on. The document operations
// keep working either way, and nothing outside this page changes.
void IEJS(Browser &browser, qint8 option);
