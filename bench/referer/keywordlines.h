#pragma once

#include <QStringList>

// Keyword lines like a user's: Russian and English words, most of them with a page.
inline QStringList benchKeywordLines(int count)
{
    const QStringList words = {QString::fromUtf8("купить"), "seo",  QString::fromUtf8("окна"),     "tools",
                               QString::fromUtf8("Москва"), "2012", QString::fromUtf8("недорого"), "online"};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString line = words[i % 8] + u' ' + words[(i / 8) % 8] + u' ' + words[(i * 7 + 3) % 8];
        if (i % 5 != 0)
            line += u';' + QString::number(1 + i % 30);
        lines << line;
    }
    return lines;
}
