#include "base/linkentry.h"

namespace LinkEntries {

void keepContaining(QList<LinkEntry> &list, const QString &text)
{
    list.removeIf([&](const LinkEntry &entry) { return text.isEmpty() || !entry.text.contains(text); });
}

} // namespace LinkEntries
