#pragma once

#include "base/colors.h"

#include <QList>
#include <QString>

// The class of a harvested link, which decides its colour; an entry that is no harvested link has
// none.
enum class LinkClass : quint8 { None, Red, External, ExternalNofollow, InternalNofollow, Internal };

// One entry of a link list: a text drawn in its colour (0 is black).
struct LinkEntry
{
    QString text;
    ColorValue color = Colors::Black;
    LinkClass linkClass = LinkClass::None;

    friend bool operator==(const LinkEntry &, const LinkEntry &) = default;
};

namespace LinkEntries {
// The entry contains the text as it stands or as it is shown (WebAddress::readable), letter case
// counting.
bool contains(const QString &entry, const QString &text);
// Whether a text passes the filter: it contains the filter's text; nothing passes an empty filter.
bool passes(const QString &entry, const QString &text);
// Keeps the entries that contain the text, letter case counting; an empty text keeps none.
void keepContaining(QList<LinkEntry> &list, const QString &text);
} // namespace LinkEntries
