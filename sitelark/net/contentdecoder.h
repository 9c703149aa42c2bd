#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

// Undoes the content coding of a body as it arrives: none, gzip or deflate (with or without its
// zlib wrapper). A compressed body is whole only when its stream has ended.
class ContentDecoder
{
public:
    // The Content-Encoding header's value. Throws Error for a coding it does not know.
    explicit ContentDecoder(const QByteArray &encoding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    bool isIdentity() const { return !m_stream; }
    // Appends the decoded bytes to out, and stops once out holds more than limit bytes (0: no
    // limit). Throws Error when the bytes are not valid data of the coding.
    void decode(QByteArrayView bytes, QByteArray &out, qint64 limit);
    // True once a compressed stream has ended (always for no coding).
    bool isComplete() const { return !m_stream || m_ended; }

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    bool m_deflate = false;
    bool m_ended = false;
    QByteArray m_start; // the first bytes of a deflate body, held until its wrapper is known
};
