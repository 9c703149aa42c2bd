#include "net/contentdecoder.h"

#include "base/error.h"

#include <algorithm>
#include <zlib.h>

struct ContentDecoder::Stream
{
    z_stream z{};
    bool started = false;
    ~Stream()
    {
        if (started)
            inflateEnd(&z);
    }
};

namespace {
constexpr int GzipWindowBits = 16 + MAX_WBITS;

// A zlib header: deflate method, a window zlib knows, a check value that fits.
bool isZlibHeader(QByteArrayView start)
{
    const uchar first = uchar(start[0]);
    return (first & 0x0F) == Z_DEFLATED && (first >> 4) <= 7 && ((first << 8) | uchar(start[1])) % 31 == 0;
}

void start(z_stream &z, int windowBits)
{
    if (inflateInit2(&z, windowBits) != Z_OK)
        throw Error(QStringLiteral("Cannot start inflating the response"));
}
} // namespace

ContentDecoder::ContentDecoder(const QByteArray &encoding)
{
    const QByteArray coding = encoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return;
    m_stream = std::make_unique<Stream>();
    if (coding == "gzip" || coding == "x-gzip") {
        start(m_stream->z, GzipWindowBits);
        m_stream->started = true;
    } else if (coding == "deflate") {
        m_deflate = true;
    } else {
        throw Error(QStringLiteral("Unknown content encoding \"%1\"").arg(QString::fromLatin1(encoding)));
    }
}

ContentDecoder::~ContentDecoder() = default;

void ContentDecoder::decode(QByteArrayView bytes, QByteArray &out, qint64 limit)
{
    if (!m_stream) {
        out.append(bytes);
        return;
    }
    if (!m_stream->started) {
        // Whether the deflate body has its zlib wrapper shows in its first two bytes.
        m_start.append(bytes);
        if (m_start.size() < 2)
            return;
        start(m_stream->z, isZlibHeader(m_start) ? MAX_WBITS : -MAX_WBITS);
        m_stream->started = true;
        const QByteArray held = std::exchange(m_start, {});
        return decode(held, out, limit);
    }
    z_stream &z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    constexpr qsizetype Piece = 64 * 1024;
    // Bytes after the end of the stream are ignored, as by gzip tools.
    while (!m_ended && z.avail_in > 0 && (limit <= 0 || out.size() <= limit)) {
        const qsizetype used = out.size();
        out.resize(used + Piece);
        z.next_out = reinterpret_cast<Bytef *>(out.data() + used);
        z.avail_out = uInt(Piece);
        const int rc = inflate(&z, Z_NO_FLUSH);
        out.truncate(used + (Piece - qsizetype(z.avail_out)));
        if (rc == Z_STREAM_END)
            m_ended = true;
        else if (rc == Z_BUF_ERROR)
            break;
        else if (rc != Z_OK)
            throw Error(QStringLiteral("Damaged compressed data"));
    }
}
