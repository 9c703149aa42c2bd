#pragma once

#include <QtGlobal>

// Asks the system to back the memory of a buffer of several megabytes, not yet written, with
// large pages where it can: where the system hands out fresh memory one small page at a time, a
// buffer this size costs thousands of page faults otherwise. Smaller buffers and systems without
// large pages are left as they are; the buffer's contents and use do not change.
void preferLargePages(void *data, qsizetype size);
