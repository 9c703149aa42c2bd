/*
 * Searches UTF-16 text by comparing code units, eight places at a time where SSE2 is available.
 * Each wide loop runs while eight whole places remain, then hands its index to a plain scan that
 * covers the tail, or the whole text without SSE2. The functions share no state.
 */
#include "base/textsearch.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool containsText(QStringView text, QStringView part)
{
    const qsizetype n = text.size();
    const qsizetype m = part.size();
    // Leaving here for an empty part also keeps p[0] and p[m - 1] within bounds below.
    if (m == 0)
        return true;
    if (m > n)
        return false;
    const char16_t *const t = text.utf16();
    const char16_t *const p = part.utf16();
    // The part at i, its ends already matched.
    const auto middleAt = [&](qsizetype i) { return m <= 2 || std::equal(p + 1, p + m - 1, t + i + 1); };
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[m - 1]));
    // Runs while eight starting places remain, which keeps both loads inside the text. With n = 20
    // and m = 5 there are 16 starts; at i = 8 the second load covers 12 to 19, exactly up to the
    // last character.
    for (; i + 8 <= n - m + 1; i += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + m - 1));
        // Two bits a place.
        unsigned candidates
            = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
        while (candidates != 0) {
            // Place k owns bits 2k and 2k + 1, so half the lowest set bit is the earliest
            // candidate; clearing both bits moves on to the next.
            const int bit = std::countr_zero(candidates);
            if (middleAt(i + bit / 2))
                return true;
            candidates &= ~(3u << bit);
        }
    }
#endif
    for (; i <= n - m; ++i) {
        if (t[i] == p[0] && t[i + m - 1] == p[m - 1] && middleAt(i))
            return true;
    }
    return false;
}

qsizetype indexOfEither(QStringView text, qsizetype from, char16_t a, char16_t b)
{
    const char16_t *const t = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i wideA = _mm_set1_epi16(short(a));
    const __m128i wideB = _mm_set1_epi16(short(b));
    for (; i + 8 <= n; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const unsigned found
            = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(eight, wideA), _mm_cmpeq_epi16(eight, wideB))));
        if (found != 0)
            return i + std::countr_zero(found) / 2;
    }
#endif
    for (; i < n; ++i) {
        if (t[i] == a || t[i] == b)
            return i;
    }
    return -1;
}

qsizetype countOf(QStringView text, char16_t c)
{
    const char16_t *const t = text.utf16();
    const qsizetype n = text.size();
    qsizetype count = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight counters, each taking a match as -1 - -1, summed before they could overflow.
    const __m128i wide = _mm_set1_epi16(short(c));
    while (i + 8 <= n) {
        __m128i counters = _mm_setzero_si128();
        // A counter grows by at most 1 a step, so 0x7FFF steps just fit the signed 16 bits that
        // the summing below reads.
        for (int steps = 0; steps < 0x7FFF && i + 8 <= n; ++steps, i += 8) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
            counters = _mm_sub_epi16(counters, _mm_cmpeq_epi16(eight, wide));
        }
        // Pairs of counters into 32 bits, then the four sums.
        const __m128i pairs = _mm_madd_epi16(counters, _mm_set1_epi16(1));
        alignas(16) qint32 sums[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), pairs);
        count += qsizetype(sums[0]) + sums[1] + sums[2] + sums[3];
    }
#endif
    return count + std::count(t + i, t + n, c);
}
