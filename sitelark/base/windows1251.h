#pragma once

#include <QByteArrayView>
#include <QString>

// Text in Windows-1251, the 8-bit code page of Russian Windows. Every byte stands for one
// character; 0x98, which the code page leaves unassigned, gives U+0098 as Windows gives it.
QString fromWindows1251(QByteArrayView bytes);
