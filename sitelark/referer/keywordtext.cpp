#include "referer/keywordtext.h"

#include "base/clock.h"
#include "base/error.h"
#include "base/textsearch.h"
#include "base/utf8.h"
#include "base/windows1251.h"
#include "referer/refererrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Referer {

QString decodeKeywordFile(QByteArrayView bytes)
{
    struct Mark
    {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    static const Mark marks[] = {{"\xEF\xBB\xBF", QStringConverter::Utf8},
                                 {"\xFF\xFE", QStringConverter::Utf16LE},
                                 {"\xFE\xFF", QStringConverter::Utf16BE}};
    for (const Mark &mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
            return decoder.decode(bytes.sliced(mark.bytes.size()));
        }
    }
    // Without a mark: UTF-8 when the bytes are valid UTF-8, else the code page of the Russian
    // Windows where such files are made.
    std::optional<QString> text = decodeUtf8(bytes);
    return text ? *std::move(text) : fromWindows1251(bytes);
}

QString readKeywordFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QCoreApplication::translate("Referer", "Не удалось открыть файл \"%1\": %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // The size is known for a file, not for a pipe or a device.
    const auto tooLarge = [&](qint64 megabytes) {
        const QString name = QDir::toNativeSeparators(fileName);
        const qint64 cap = MaxKeywordFileSize >> 20;
        return megabytes > 0
            ? Error(QCoreApplication::translate("Referer",
                                                "Файл \"%1\" слишком велик (%2 МБ): загружаются файлы не больше %3 МБ.")
                        .arg(name)
                        .arg(megabytes)
                        .arg(cap))
            : Error(
                QCoreApplication::translate("Referer", "Файл \"%1\" слишком велик: загружаются файлы не больше %2 МБ.")
                    .arg(name)
                    .arg(cap));
    };
    if (file.size() > MaxKeywordFileSize)
        throw tooLarge((file.size() + (1 << 20) - 1) >> 20);
    // A pipe or a device has no size to go by (or a false one): the cap holds for what is read. A
    // file is read into one buffer of its size, with a byte to spare that shows its end.
    constexpr qint64 PieceSize = 1 << 20;
    std::vector<char, LargeBufferAllocator<char>> bytes(size_t(file.size() > 0 ? file.size() + 1 : PieceSize));
    qint64 filled = 0;
    for (;;) {
        if (filled == qint64(bytes.size()))
            bytes.resize(size_t(std::min(2 * filled, MaxKeywordFileSize + 1)));
        const qint64 read = file.read(bytes.data() + filled, qint64(bytes.size()) - filled);
        if (read <= 0)
            break;
        filled += read;
        if (filled > MaxKeywordFileSize)
            throw tooLarge(0);
    }
    if (file.error() != QFileDevice::NoError)
        throw Error(QCoreApplication::translate("Referer", "Не удалось прочитать файл \"%1\": %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return decodeKeywordFile(QByteArrayView(bytes.data(), filled));
}

namespace {

bool endsLine(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The first place at or after i that ends a line or holds a no-break space, or n.
qsizetype nextBreakOrNbsp(const char16_t *t, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    // Eight places at once; U+2028 and U+2029 differ in the last bit only.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i nbsp = _mm_set1_epi16(short(QChar::Nbsp));
    const __m128i separators = _mm_set1_epi16(short(QChar::LineSeparator));
    const __m128i lastBit = _mm_set1_epi16(~1);
    for (; i + 8 <= n; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(eight, cr), _mm_cmpeq_epi16(eight, lf)),
            _mm_or_si128(_mm_cmpeq_epi16(eight, nbsp), _mm_cmpeq_epi16(_mm_and_si128(eight, lastBit), separators)));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)))
            return i + std::countr_zero(mask) / 2;
    }
#endif
    while (i < n && t[i] != QChar::Nbsp && !endsLine(t[i]))
        ++i;
    return i;
}

// Calls line(start, end) for each line of the text by keywordLines' rules, and nbsp(i) for each
// no-break space.
template <class Line, class Nbsp> void forEachLine(QStringView text, Line line, Nbsp nbsp)
{
    const char16_t *const t = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = nextBreakOrNbsp(t, 0, n); i < n; i = nextBreakOrNbsp(t, i, n)) {
        if (t[i] == QChar::Nbsp) {
            nbsp(i++);
            continue;
        }
        line(start, i);
        if (t[i] == u'\r' && i + 1 < n && t[i + 1] == u'\n')
            ++i;
        start = ++i;
    }
    if (start < n)
        line(start, n);
}

QString linesProblem(qsizetype count, bool firstEmpty)
{
    if (count == 0 || firstEmpty)
        return QCoreApplication::translate("Referer", "Укажите ключевые слова!");
    if (count > MaxRunLines)
        return QCoreApplication::translate(
                   "Referer", "Слишком много ключевых слов: %1. За один запуск генерируется не более %2 строк.")
            .arg(count)
            .arg(MaxRunLines);
    return QString();
}

} // namespace

QStringList keywordLines(QStringView text)
{
    QStringList lines;
    lines.reserve(text.count(u'\n') + 1);
    forEachLine(
        text,
        [&](qsizetype start, qsizetype end) {
            lines.append(text.sliced(start, end - start).toString().replace(QChar::Nbsp, u' '));
        },
        [](qsizetype) { });
    return lines;
}

KeywordText splitKeywordText(QString text)
{
    KeywordText split;
    split.text = std::move(text);
    split.lines.reserve(size_t(countOf(split.text, u'\n') + 1));
    char16_t *const data = reinterpret_cast<char16_t *>(split.text.data());
    forEachLine(
        split.text, [&](qsizetype start, qsizetype end) { split.lines.push_back({start, end - start}); },
        [data](qsizetype i) { data[i] = u' '; });
    return split;
}

KeywordText joinKeywordLines(const QStringList &lines)
{
    KeywordText joined;
    joined.lines.reserve(size_t(lines.size()));
    for (const QString &line : lines) {
        joined.lines.push_back({joined.text.size(), line.size()});
        joined.text += line;
    }
    return joined;
}

QString runLinesProblem(const QStringList &lines)
{
    return linesProblem(lines.size(), !lines.isEmpty() && lines.constFirst().isEmpty());
}

QString runLinesProblem(const KeywordText &lines)
{
    return linesProblem(lines.size(), lines.size() > 0 && lines.line(0).isEmpty());
}

QStringView withoutPage(QStringView line)
{
    const qsizetype semicolon = line.indexOf(u';');
    return semicolon < 0 ? line : line.first(semicolon);
}

QString withPage(QStringView line, int page)
{
    return withoutPage(line) % u';' % QString::number(page);
}

int drawPage(QRandomGenerator &random, int from, int to)
{
    const qint64 end = qint64(to) + 1;
    const qint64 low = std::min<qint64>(from, end);
    const qint64 high = std::max<qint64>(from, end);
    if (low == high)
        return from;
    return int(low + qint64(random.bounded(quint32(high - low))));
}

PageDraw::PageDraw(int from, int to) : m_random(quint32(Clock::now().toMSecsSinceEpoch())), m_from(from), m_to(to) { }

QString PageDraw::operator()(QStringView line)
{
    return withPage(line, drawPage(m_random, m_from, m_to));
}

KeywordText PageDraw::operator()(const KeywordText &lines)
{
    KeywordText drawn;
    drawn.lines.reserve(lines.lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype start = drawn.text.size();
        drawn.text += (*this)(lines.line(i));
        drawn.lines.push_back({start, drawn.text.size() - start});
    }
    return drawn;
}

} // namespace Referer
