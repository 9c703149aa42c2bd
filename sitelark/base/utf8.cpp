#include "base/utf8.h"

#include "base/largepages.h"

#include <QStringDecoder>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // A character never takes more UTF-16 units than bytes: the text fits in bytes.size() units.
    QString text(bytes.size(), Qt::Uninitialized);
    preferLargePages(text.data(), bytes.size() * qsizetype(sizeof(char16_t)));
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const auto *const end = in + bytes.size();
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    while (in < end) {
        const uchar b = *in;
        if (b < 0x80) {
#if defined(__SSE2__)
            // Sixteen bytes widened at once, kept up to the first that is not ASCII. The store
            // stays inside the text: out - start <= in - bytes.data(), and 16 bytes remain.
            if (end - in >= 16) {
                const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
                const unsigned others = unsigned(_mm_movemask_epi8(sixteen));
                const int ascii = others == 0 ? 16 : std::countr_zero(others);
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(sixteen, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(sixteen, zero));
                in += ascii;
                out += ascii;
                continue;
            }
#endif
            *out++ = b;
            ++in;
            continue;
        }
        // C0 and C1 would start overlong forms.
        if (b >= 0xC2 && b < 0xE0 && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
            *out++ = char16_t((b & 0x1F) << 6 | (in[1] & 0x3F));
            in += 2;
            continue;
        }
        // A longer or invalid sequence: the rest, which starts at a character, goes to Qt.
        QStringDecoder rest(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString tail = rest.decode(QByteArrayView(in, end - in));
        if (rest.hasError())
            return std::nullopt;
        text.truncate(out - start);
        text += tail;
        return text;
    }
    text.truncate(out - start);
    return text;
}
