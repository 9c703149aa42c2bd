#pragma once

#include <QByteArray>
#include <zlib.h>

// Gzip data for tests that serve compressed sitemaps; link ZLIB::ZLIB.
namespace GzipData {

// One gzip member holding the bytes; with other window bits, a zlib stream (MAX_WBITS) or raw
// deflate data (-MAX_WBITS).
inline QByteArray compress(const QByteArray &bytes, int level = Z_DEFAULT_COMPRESSION, int windowBits = 16 + MAX_WBITS)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    QByteArray out(int(deflateBound(&z, uLong(bytes.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// A member that inflates to size zero bytes, made without holding them all.
inline QByteArray zeros(qint64 size)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    const QByteArray block(1 << 20, '\0');
    QByteArray out;
    char buffer[1 << 16];
    for (qint64 left = size;;) {
        const qint64 now = std::min<qint64>(left, block.size());
        left -= now;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.data()));
        z.avail_in = uInt(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
        if (left == 0) {
            if (rc != Z_STREAM_END)
                qFatal("deflate failed");
            break;
        }
    }
    deflateEnd(&z);
    return out;
}

} // namespace GzipData
