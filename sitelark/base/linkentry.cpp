#include "base/linkentry.h"

namespace LinkEntries {

bool passes(const QString &entry, const QString &text)
{
    return !text.isEmpty() && entry.contains(text);
}

void keepContaining(QList<LinkEntry> &list, const QString &text)
{
    list.removeIf([&](const LinkEntry &entry) { return !passes(entry.text, text); });
}

} // namespace LinkEntries
