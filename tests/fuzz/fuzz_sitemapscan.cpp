// The sitemap scan and its gzip step. The scan gives one entry per "<loc>", each the bytes up to
// the next "<" or line break, decoded. Inflating gives back exactly what was compressed (one
// member or several, trailing bytes ignored) when it fits the cap, and throws Error otherwise;
// bytes that are not gzip data never come back as data larger than the cap.
#include "base/error.h"
#include "fuzzcheck.h"
#include "tools/gunzip.h"
#include "tools/sitemapscan.h"

#include <QStringDecoder>
#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

namespace {

QStringList referenceEntries(QByteArray bytes)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const bool utf8 = bytes.startsWith(bom);
    if (utf8)
        bytes.remove(0, bom.size());
    QStringList result;
    for (qsizetype at = bytes.indexOf("<loc>"); at >= 0; at = bytes.indexOf("<loc>", at + 1)) {
        qsizetype end = at + 5;
        while (end < bytes.size() && bytes[end] != '<' && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        QStringDecoder decoder(utf8 ? QStringConverter::Utf8 : QStringConverter::System,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        result.append(decoder.decode(bytes.mid(at + 5, end - at - 5)));
    }
    return result;
}

QByteArray gzip(const QByteArray &data, int level)
{
    z_stream z{};
    FUZZ_CHECK(deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK);
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    FUZZ_CHECK(deflate(&z, Z_FINISH) == Z_STREAM_END);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

void checkScan(const QByteArray &bytes)
{
    const QStringList entries = SitemapScan::entries(bytes);
    FUZZ_CHECK(entries == referenceEntries(bytes));
}

// Compressed data in one or two members and with trailing bytes: inflates to the original when the
// cap allows, else throws Error.
void checkRoundTrip(FuzzedDataProvider &provider)
{
    const int level = provider.ConsumeIntegralInRange(0, 9);
    const QByteArray first = QByteArray::fromStdString(provider.ConsumeRandomLengthString());
    const QByteArray second
        = provider.ConsumeBool() ? QByteArray::fromStdString(provider.ConsumeRandomLengthString()) : QByteArray();
    QByteArray trailer = QByteArray::fromStdString(provider.ConsumeRandomLengthString(16));
    if (Gunzip::isCompressed(trailer))
        trailer.clear();
    const qint64 cap = provider.ConsumeIntegralInRange<qint64>(0, 3 * (first.size() + second.size()) + 2);
    const QByteArray data = first + second;

    QByteArray compressed = gzip(first, level);
    if (!second.isEmpty())
        compressed += gzip(second, level);
    compressed += trailer;
    FUZZ_CHECK(Gunzip::isCompressed(compressed));
    try {
        const QByteArray inflated = Gunzip::inflate(compressed, cap);
        FUZZ_CHECK(data.size() <= cap);
        FUZZ_CHECK(inflated == data);
        checkScan(inflated);
    } catch (const Error &) {
        FUZZ_CHECK(data.size() > cap);
    }

    // Cut short anywhere inside the first member, it never inflates.
    const qsizetype firstSize = gzip(first, level).size();
    const qsizetype cut = provider.ConsumeIntegralInRange<qsizetype>(0, firstSize - 1);
    bool refused = false;
    try {
        Gunzip::inflate(QByteArrayView(compressed).first(cut), cap);
    } catch (const Error &) {
        refused = true;
    }
    FUZZ_CHECK(refused);
}

// Any bytes: Error, or data within the cap; never gzip data when the magic number is missing.
void checkArbitrary(FuzzedDataProvider &provider)
{
    const qint64 cap = provider.ConsumeIntegralInRange<qint64>(0, 1 << 20);
    const QByteArray bytes = QByteArray::fromStdString(provider.ConsumeRemainingBytesAsString());
    try {
        const QByteArray inflated = Gunzip::inflate(bytes, cap);
        FUZZ_CHECK(inflated.size() <= cap);
        FUZZ_CHECK(Gunzip::isCompressed(bytes));
    } catch (const Error &) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzedDataProvider provider(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: checkScan(fuzzBytes(data + 1, size - 1)); break;
    case 1: checkRoundTrip(provider); break;
    case 2: checkArbitrary(provider); break;
    }
    return 0;
}
