#include "linkfinder/collatedorder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t LastPrintable = 0x7E;

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

CollatedOrder::CollatedOrder(const QLocale &locale) : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);

    QList<QString> characters;
    for (char16_t c = FirstPrintable; c <= LastPrintable; ++c)
        characters.append(QString(QChar(c)));
    std::stable_sort(characters.begin(), characters.end(),
                     [&](const QString &a, const QString &b) { return m_collator.compare(a, b) < 0; });
    quint8 next = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (i == 0 || m_collator.compare(characters[i - 1], characters[i]) != 0)
            ++next;
        m_rank[characters[i].front().unicode()] = next;
    }

    // The ranks stand for the collator only if every pair of characters sorts as its ranks say:
    // walk all pairs in rank order and ask the collator about each neighbour.
    m_ranksHold = true;
    qsizetype previous = -1;
    for (const QString &a : std::as_const(characters)) {
        for (const QString &b : std::as_const(characters)) {
            const qsizetype current = add(a + b);
            if (previous >= 0) {
                const Entry &p = m_entries[size_t(previous)];
                const Entry &c = m_entries[size_t(current)];
                if (sign(compareRanks(p, c)) != sign(m_collator.compare(p.text, c.text))) {
                    m_ranksHold = false;
                    break;
                }
            }
            previous = current;
        }
        if (!m_ranksHold)
            break;
    }
    m_entries.clear();
    m_ranks.clear();
}

void CollatedOrder::reserve(qsizetype texts, qsizetype characters)
{
    m_entries.reserve(size_t(texts));
    m_ranks.reserve(characters);
}

qsizetype CollatedOrder::add(const QString &text)
{
    Entry entry{text, m_ranks.size(), text.size()};
    if (!m_ranksHold || !appendRanks(text)) {
        m_ranks.truncate(entry.offset);
        entry.length = -1;
    }
    m_entries.push_back(std::move(entry));
    return qsizetype(m_entries.size()) - 1;
}

bool CollatedOrder::appendRanks(const QString &text)
{
    const qsizetype start = m_ranks.size();
    m_ranks.resize(start + text.size());
    char *out = m_ranks.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < FirstPrintable || u > LastPrintable)
            return false;
        *out++ = char(m_rank[u]);
    }
    return true;
}

int CollatedOrder::compareRanks(const Entry &a, const Entry &b) const
{
    const char *ranks = m_ranks.constData();
    const qsizetype n = std::min(a.length, b.length);
    if (const int c = std::memcmp(ranks + a.offset, ranks + b.offset, size_t(n)))
        return c;
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

int CollatedOrder::compare(qsizetype a, qsizetype b) const
{
    const Entry &ea = m_entries[size_t(a)];
    const Entry &eb = m_entries[size_t(b)];
    if (ea.length >= 0 && eb.length >= 0)
        return compareRanks(ea, eb);
    return m_collator.compare(ea.text, eb.text);
}
