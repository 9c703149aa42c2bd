#include "base/linkentry.h"

#include "base/textsearch.h"
#include "base/webaddress.h"

#include <algorithm>

namespace LinkEntries {

bool contains(const QString &entry, const QString &text)
{
    if (containsText(entry, text))
        return true;
    // The shown form differs only where escapes and encoded host labels became non-ASCII letters,
    // so a text of ASCII alone finds nothing more in it.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return false;
    const QString shown = WebAddress::readable(entry);
    return shown.size() != entry.size() && shown.contains(text);
}

bool passes(const QString &entry, const QString &text)
{
    return !text.isEmpty() && contains(entry, text);
}

void keepContaining(QList<LinkEntry> &list, const QString &text)
{
    list.removeIf([&](const LinkEntry &entry) { return !passes(entry.text, text); });
}

} // namespace LinkEntries
