#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <utility>

// The head of an HTTP answer: its status and its fields, names in lower case.
struct HttpHead
{
    int status = 0;
    int minorVersion = 1; // HTTP/1.x
    QList<std::pair<QByteArray, QByteArray>> fields;

    // The values of a field (the name in lower case), joined with ", "; empty without it.
    QByteArray value(QByteArrayView name) const;
    // Every value of a field, one per line it came in (Set-Cookie cannot be joined).
    QList<QByteArray> values(QByteArrayView name) const;
};

// One HTTP/1.x answer parsed from its bytes in whatever pieces they arrive: interim (1xx) answers
// skipped, a head of at most MaxHeadBytes, then a body delimited by Content-Length, by chunks
// (extensions and trailers read and dropped) or by the end of the connection.
class HttpResponseParser
{
public:
    static constexpr qsizetype MaxHeadBytes = 128 * 1024;

    enum class State {
        Head,
        Body,
        Complete,
        Malformed, // error() says how
        Cut,       // the connection ended before the answer did
    };

    // headRequest: an answer to HEAD has no body, whatever its fields say.
    explicit HttpResponseParser(bool headRequest = false) : m_headRequest(headRequest) { }

    // Parses the bytes and says how many it used: all of them, unless the head or the whole
    // answer has ended (or is malformed) before their end. It stops after the head, so that the
    // caller can look at it before the body.
    qsizetype feed(QByteArrayView bytes);
    // The connection has ended: a body delimited by that is complete, any other answer cut.
    void end();
    // The body's bytes are counted from here on but not kept.
    void dropBody()
    {
        m_keepBody = false;
        m_body.clear();
    }

    State state() const { return m_state; }
    bool started() const { return m_started; }
    const HttpHead &head() const { return m_head; }
    // Of an answer in Body: its length when its fields say it; -1 otherwise.
    qint64 remainingLength() const;
    const QByteArray &body() const { return m_body; }
    QByteArray takeBody() { return std::exchange(m_body, {}); }
    qint64 bodyBytes() const { return m_bodyBytes; }
    // Whether the connection may carry another request after this complete answer.
    bool keepsConnection() const { return m_state == State::Complete && m_keepAlive; }
    QString error() const { return m_error; }

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    qsizetype feedHead(QByteArrayView bytes);
    qsizetype feedBody(QByteArrayView bytes);
    qsizetype feedChunked(QByteArrayView bytes);
    bool parseHead(QByteArrayView text);
    bool parseChunkSize(QByteArrayView line);
    void frameBody();
    void keep(QByteArrayView bytes);
    // Keeps what is left of the body's length or of its chunk, and says how much that was.
    qsizetype keepRemaining(QByteArrayView bytes);
    // A line of the chunked framing, gathered across pieces; false while it has not ended.
    bool takeLine(QByteArrayView bytes, qsizetype &used, QByteArray &line);
    qsizetype fail(const QString &error);

    bool m_headRequest;
    bool m_keepBody = true;
    bool m_keepAlive = true;
    bool m_started = false;
    State m_state = State::Head;
    HttpHead m_head;
    QByteArray m_buffer;     // the head so far, or a chunk line
    qsizetype m_scanned = 0; // of m_buffer, searched for line ends
    qsizetype m_lineStart = 0;
    Framing m_framing = Framing::None;
    ChunkPart m_chunkPart = ChunkPart::Size;
    qint64 m_remaining = 0; // of the body or of its chunk
    qsizetype m_trailerBytes = 0;
    QByteArray m_body;
    qint64 m_bodyBytes = 0;
    QString m_error;
};
