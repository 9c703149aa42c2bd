#include "tools/sitemapscan.h"

#include <QStringDecoder>
#include <cstring>

namespace SitemapScan {

void forEachEntry(QByteArrayView bytes, const std::function<void(QString &&)> &take)
{
    static constexpr QByteArrayView bom("\xEF\xBB\xBF");
    static constexpr QByteArrayView open("<loc>");
    const bool utf8 = bytes.startsWith(bom);
    if (utf8)
        bytes = bytes.sliced(bom.size());
    // Each entry is decoded on its own; a byte-order mark inside one stays a character.
    QStringDecoder decoder(utf8 ? QStringConverter::Utf8 : QStringConverter::System,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);

    // The markers are ASCII, which no byte of a multi-byte character can imitate in either
    // encoding, so the bytes are scanned once and only the entries are decoded.
    const char *pos = bytes.data();
    const char *const end = pos + bytes.size();
    while (pos != end) {
        pos = static_cast<const char *>(std::memchr(pos, '<', size_t(end - pos)));
        if (!pos)
            break;
        if (!QByteArrayView(pos, end - pos).startsWith(open)) {
            ++pos;
            continue;
        }
        const char *const start = pos + open.size();
        const char *stop = start;
        uchar high = 0; // any byte above ASCII
        for (; stop != end && *stop != '<' && *stop != '\n' && *stop != '\r'; ++stop)
            high |= uchar(*stop);
        const QByteArrayView entry(start, stop - start);
        // Plain ASCII, the common case, needs no decoder.
        take(high & 0x80 ? QString(decoder.decode(entry)) : QString::fromLatin1(entry));
        pos = stop;
    }
}

QStringList entries(QByteArrayView bytes)
{
    QStringList result;
    forEachEntry(bytes, [&result](QString &&entry) { result.append(std::move(entry)); });
    return result;
}

} // namespace SitemapScan
