#include "linkfinder/collatedorder.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <algorithm>
#include <bit>
#include <numeric>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t LastPrintable = 0x7E;

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Eight characters at a time where the processor has the instructions for it.
bool isPrintableAscii(QStringView text)
{
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
#if defined(__SSE2__)
    // Below the first printable character the subtraction wraps round to a large number.
    const __m128i first = _mm_set1_epi16(short(FirstPrintable));
    const __m128i span = _mm_set1_epi16(short(LastPrintable - FirstPrintable));
    for (; end - c >= 8; c += 8) {
        const __m128i offsets = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(c)), first);
        const __m128i beyond = _mm_subs_epu16(offsets, span); // 0 where within the span
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
#endif
    return std::all_of(c, end,
                       [](char16_t u) { return char16_t(u - FirstPrintable) <= LastPrintable - FirstPrintable; });
}

// The first position below n where a and b differ, n where they do not; eight characters at a
// time where the processor has the instructions for it.
qsizetype firstDifference(const char16_t *a, const char16_t *b, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        if (const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, y))); same != 0xFFFF)
            return i + std::countr_one(same) / 2;
    }
#endif
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

// A locale's case-insensitive collator and, where they stand for it, the ranks of the printable
// ASCII characters.
struct CollatedOrder::Collation
{
    explicit Collation(const QLocale &locale);

    // Compares texts of printable ASCII as their ranks do: equal characters have equal ranks, so
    // only the characters where the texts differ are looked up.
    // Texts that share their first `from` characters compare from there.
    int compareRanks(QStringView a, QStringView b, qsizetype from = 0) const
    {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = from;; ++i) {
            i += firstDifference(a.utf16() + i, b.utf16() + i, n - i);
            if (i == n)
                return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
            if (const int c = int(rank[a[i].unicode()]) - int(rank[b[i].unicode()]))
                return c;
        }
    }

    QCollator collator;
    std::array<quint8, 128> rank{};
    bool ranksHold = false;
};

CollatedOrder::Collation::Collation(const QLocale &locale) : collator(locale)
{
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    QList<QString> characters;
    for (char16_t c = FirstPrintable; c <= LastPrintable; ++c)
        characters.append(QString(QChar(c)));
    std::stable_sort(characters.begin(), characters.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    quint8 next = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (i == 0 || collator.compare(characters[i - 1], characters[i]) != 0)
            ++next;
        rank[characters[i].front().unicode()] = next;
    }

    // The ranks stand for the collator only if every pair of characters sorts as its ranks say:
    // walk all pairs in rank order and ask the collator about each neighbour.
    QString previous;
    for (const QString &a : std::as_const(characters)) {
        for (const QString &b : std::as_const(characters)) {
            const QString pair = a + b;
            if (!previous.isEmpty() && sign(compareRanks(previous, pair)) != sign(collator.compare(previous, pair)))
                return;
            previous = pair;
        }
    }
    ranksHold = true;
}

CollatedOrder::CollatedOrder(const QLocale &locale)
{
    // Preparing a locale asks its collator some ten thousand times: once for each locale.
    static QMutex mutex;
    static QHash<QLocale, std::shared_ptr<const Collation>> collations;
    const QMutexLocker lock(&mutex);
    std::shared_ptr<const Collation> &collation = collations[locale];
    if (!collation)
        collation = std::make_shared<const Collation>(locale);
    m_collation = collation;
}

void CollatedOrder::reserve(qsizetype texts)
{
    m_texts.reserve(size_t(texts));
    m_ranked.reserve(size_t(texts));
}

qsizetype CollatedOrder::add(const QString &text)
{
    // The start that all texts share, found while each is at hand.
    m_shared = m_texts.empty()
        ? text.size()
        : firstDifference(m_texts.front().utf16(), QStringView(text).utf16(), std::min(m_shared, text.size()));
    m_texts.push_back(text);
    m_ranked.push_back(m_collation->ranksHold && isPrintableAscii(text));
    return qsizetype(m_texts.size()) - 1;
}

int CollatedOrder::compare(qsizetype a, qsizetype b) const
{
    return compare(a, b, 0);
}

int CollatedOrder::compare(qsizetype a, qsizetype b, qsizetype sharedPrefix) const
{
    const QStringView ta = m_texts[size_t(a)];
    const QStringView tb = m_texts[size_t(b)];
    if (m_ranked[size_t(a)] && m_ranked[size_t(b)])
        return m_collation->compareRanks(ta, tb, sharedPrefix);
    return m_collation->collator.compare(ta, tb);
}

std::vector<qsizetype> CollatedOrder::sorted() const
{
    // The addresses of one site share their scheme and host: compared past them. A ranked text
    // also gets a key, the ranks of its next KeyLength characters (0 past its end, below every
    // rank): two ranked texts whose keys differ sort as their keys, and only those with equal keys
    // are compared further. Ranks take seven bits: the top bit of a key marks a text not ranked.
    constexpr qsizetype KeyLength = 8;
    constexpr quint64 NotRanked = quint64(1) << 63;
    std::vector<quint64> keys(m_texts.size(), NotRanked);
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (!m_ranked[i])
            continue;
        const QStringView text = m_texts[i];
        quint64 key = 0;
        for (qsizetype k = m_shared; k < m_shared + KeyLength; ++k)
            key = key << 8 | (k < text.size() ? m_collation->rank[text[k].unicode()] : 0);
        keys[i] = key;
    }
    std::vector<qsizetype> order(m_texts.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const quint64 keyA = keys[size_t(a)];
        const quint64 keyB = keys[size_t(b)];
        if (((keyA | keyB) & NotRanked) == 0) {
            if (keyA != keyB)
                return keyA < keyB;
            // Alike so far, so of one length if either ends within the key.
            const QStringView ta = m_texts[size_t(a)];
            const QStringView tb = m_texts[size_t(b)];
            return m_collation->compareRanks(ta, tb, std::min({m_shared + KeyLength, ta.size(), tb.size()})) < 0;
        }
        return compare(a, b, m_shared) < 0;
    });
    return order;
}
