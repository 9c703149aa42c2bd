#include "tools/maskfinder.h"

#include <QHash>
#include <algorithm>

namespace {

// Where each pair of adjacent characters of a text stands, in ascending order: the first
// occurrence of a pair from any point on is one binary search, not a scan of the text.
class PairIndex
{
public:
    explicit PairIndex(QStringView text)
    {
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            m_positions[key(text[i], text[i + 1])].append(i);
    }

    // The first position at or after from, or -1.
    qsizetype first(QChar a, QChar b, qsizetype from) const
    {
        const auto found = m_positions.constFind(key(a, b));
        if (found == m_positions.cend())
            return -1;
        const auto it = std::lower_bound(found->cbegin(), found->cend(), from);
        return it == found->cend() ? -1 : *it;
    }

private:
    static quint32 key(QChar a, QChar b) { return quint32(a.unicode()) << 16 | b.unicode(); }

    QHash<quint32, QList<qsizetype>> m_positions;
};

QString withoutHttp(QString text)
{
    static const QString scheme = QStringLiteral("http://");
    for (qsizetype at = text.indexOf(scheme); at >= 0; at = text.indexOf(scheme))
        text.remove(at, scheme.size());
    return text;
}

} // namespace

namespace MaskFinder {

QStringList commonParts(QStringView link1, QStringView link2)
{
    QStringList parts;
    const PairIndex pairs(link2);
    const qsizetype n = link1.size();
    qsizetype rest = 0; // the rest of link 2 starts here
    // i counts from 1, as positions do in the rule: the two-character run is at i and i + 1.
    qsizetype i = 1;
    while (i < n) {
        const qsizetype at = pairs.first(link1[i - 1], link1[i], rest);
        if (at < 0) {
            ++i;
            continue;
        }
        // Any occurrence of a longer run is one of the two characters, so its first occurrence
        // stays at `at` exactly when it stands there.
        const qsizetype runStart = i - 1;
        qsizetype length = 2;
        for (;;) {
            ++i;
            if (i == n || at + length >= link2.size() || link2[at + length] != link1[i])
                break;
            ++length;
        }
        QString part = withoutHttp(link1.sliced(runStart, length).toString());
        rest = at + part.size(); // p + L - 1 characters fewer, with p = at - rest + 1
        parts.append(std::move(part));
        ++i;
    }
    return parts;
}

QList<Range> colouredRanges(QStringView text, const QStringList &parts)
{
    QList<Range> ranges;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size() + 1))
            ranges.append({at, part.size()});
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) { return a.start < b.start; });
    QList<Range> merged;
    for (const Range &range : std::as_const(ranges)) {
        if (!merged.isEmpty() && range.start <= merged.last().start + merged.last().length) {
            Range &last = merged.last();
            last.length = std::max(last.length, range.start + range.length - last.start);
        } else {
            merged.append(range);
        }
    }
    return merged;
}

} // namespace MaskFinder
