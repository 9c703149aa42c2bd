#include "base/linkentry.h"

#include "base/webaddress.h"

namespace LinkEntries {

bool contains(const QString &entry, const QString &text)
{
    if (entry.contains(text))
        return true;
    // Only texts with escapes or encoded host names have a second form, always a shorter one.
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
