/*
 * Inflates gzip data held in memory into one byte array, up to a size cap. The loop hands zlib
 * slices of input and free output space, doubling the buffer when it is full, until a member ends.
 * If another member follows, the stream is reset and its bytes go after those already produced. A
 * guard object frees the zlib state on return and on error.
 */
#include "tools/gunzip.h"

#include "base/error.h"

#include <QCoreApplication>
#include <limits>
#include <zlib.h>

namespace {

constexpr int GzipWindowBits = 16 + MAX_WBITS; // gzip framing only

// The zlib stream, ended on every way out.
class InflateStream
{
public:
    InflateStream()
    {
        // If this throws, the destructor does not run, so inflateEnd is not called on a stream
        // that never started.
        if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
            throw Error(QCoreApplication::translate("Gunzip", "Cannot start inflating gzip data"));
    }
    ~InflateStream() { inflateEnd(&stream); }
    // zlib's internal state points back to its z_stream, so a copy would be unusable and would be
    // ended twice.
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;

    z_stream stream{};
};

} // namespace

namespace Gunzip {

bool isCompressed(QByteArrayView bytes)
{
    return bytes.size() >= 2 && uchar(bytes[0]) == 0x1F && uchar(bytes[1]) == 0x8B;
}

QByteArray inflate(QByteArrayView bytes, qint64 maxBytes)
{
    constexpr qint64 chunkLimit = std::numeric_limits<uInt>::max();
    InflateStream inflater;
    z_stream &z = inflater.stream;
    const Bytef *input = reinterpret_cast<const Bytef *>(bytes.data());
    qint64 inputLeft = bytes.size();

    // One byte beyond the cap shows that the cap is exceeded.
    const qint64 limit = maxBytes + 1;
    QByteArray out;
    // Starts at four times the input but at least 64 KiB, within the limit: 1000 bytes get 65536,
    // 100000 bytes get 400000.
    out.resize(std::min(limit, std::max<qint64>(bytes.size() * 4, 64 * 1024)));
    qint64 produced = 0;
    // Refills when zlib has used up its slice. Slices are needed because avail_in is a uInt, which
    // may be narrower than the input size.
    const auto feed = [&] {
        if (z.avail_in == 0 && inputLeft > 0) {
            z.next_in = const_cast<Bytef *>(input);
            z.avail_in = uInt(std::min(inputLeft, chunkLimit));
            input += z.avail_in;
            inputLeft -= z.avail_in;
        }
    };
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= limit)
                throw Error(QCoreApplication::translate("Gunzip", "Inflated data larger than %1 bytes").arg(maxBytes));
            out.resize(std::min(limit, out.size() * 2));
        }
        feed();
        z.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        z.avail_out = uInt(std::min(out.size() - produced, chunkLimit));
        const int rc = ::inflate(&z, Z_NO_FLUSH);
        produced = reinterpret_cast<char *>(z.next_out) - out.data();
        if (rc == Z_STREAM_END) {
            // The member may have ended exactly at the end of a slice; without a refill the next
            // magic number would be missed.
            feed();
            // A further member follows only when its magic number does; other trailing bytes
            // are ignored, as gzip tools do.
            if (!isCompressed(QByteArrayView(reinterpret_cast<const char *>(z.next_in), z.avail_in)))
                break;
            // Resets the decoder but leaves next_in and avail_in alone, so the next member
            // continues from the current input position.
            inflateReset(&z);
            continue;
        }
        // Z_BUF_ERROR just means no progress was possible with the present buffers, so the loop
        // goes on.
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw Error(QCoreApplication::translate("Gunzip", "Damaged gzip data"));
        // Free output space rules out pending output, so with no input left the end of the member
        // can't come.
        if (z.avail_out != 0 && z.avail_in == 0 && inputLeft == 0)
            throw Error(QCoreApplication::translate("Gunzip", "Gzip data cut short"));
    }
    // Needed for a stream that ends on exactly the extra byte: with a cap of 10, 11 bytes leave
    // the loop without reaching the check at its top.
    if (produced > maxBytes)
        throw Error(QCoreApplication::translate("Gunzip", "Inflated data larger than %1 bytes").arg(maxBytes));
    out.truncate(produced);
    return out;
}

} // namespace Gunzip
