/*
 * Turns the bytes of an HTTP/1.x answer, fed in pieces of any size, into a status, fields and a
 * body. feed() runs a state machine: feedHead() gathers lines in m_buffer until an empty one,
 * parseHead() fills m_head, and frameBody() picks how the body is delimited; later calls go to
 * feedBody(), and through it to feedChunked(). m_buffer serves the head first and chunk lines
 * later, so it is cleared at the handover. Malformed input goes through fail(), whose state change
 * stops the loop in feed().
 */
#include "crawl/httpresponseparser.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>

namespace {

constexpr qsizetype MaxChunkLineBytes = 64 * 1024;

QString text(const char *russian)
{
    return QCoreApplication::translate("HttpResponse", russian);
}

QByteArrayView withoutCr(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// Takes hex digits only, as isxdigit() has checked them; the OR with 0x20 folds case, so 'A' and
// 'a' both give 10.
int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

QByteArray HttpHead::value(QByteArrayView name) const
{
    return values(name).join(", ");
}

QList<QByteArray> HttpHead::values(QByteArrayView name) const
{
    QList<QByteArray> found;
    for (const auto &[fieldName, fieldValue] : fields) {
        if (fieldName == name)
            found << fieldValue;
    }
    return found;
}

qsizetype HttpResponseParser::feed(QByteArrayView bytes)
{
    qsizetype used = 0;
    // Each pass uses at least one byte or leaves Head and Body, which is why the loop ends; bytes
    // past a finished answer stay unused for the caller.
    while (used < bytes.size() && (m_state == State::Head || m_state == State::Body)) {
        m_started = true;
        const QByteArrayView rest = bytes.sliced(used);
        if (m_state == State::Body) {
            used += feedBody(rest);
            continue;
        }
        used += feedHead(rest);
        // An interim answer or leading empty lines leave the state at Head, and the loop reads on
        // for the real head in the same piece.
        if (m_state != State::Head)
            break;
    }
    return used;
}

void HttpResponseParser::end()
{
    // A body with a length or in chunks becomes Complete in feedBody() as its last byte arrives,
    // so finding it still in Body here means bytes are missing. Complete and Malformed stay as
    // they are.
    if (m_state == State::Body && m_framing == Framing::UntilClose)
        m_state = State::Complete;
    else if (m_state == State::Head || m_state == State::Body)
        m_state = State::Cut;
}

qint64 HttpResponseParser::remainingLength() const
{
    return m_state == State::Body && m_framing == Framing::Length ? m_remaining : -1;
}

qsizetype HttpResponseParser::fail(const QString &error)
{
    m_state = State::Malformed;
    m_error = error;
    return 0;
}

qsizetype HttpResponseParser::feedHead(QByteArrayView bytes)
{
    const qsizetype before = m_buffer.size();
    // One byte over the limit may enter, which lets the size check below recognise a head that is
    // too long. An earlier call has left at most MaxHeadBytes here, so the count is never
    // negative.
    m_buffer.append(bytes.first(std::min(bytes.size(), MaxHeadBytes + 1 - before)));
    // The head ends with an empty line: CRLF, or a bare LF as some servers send.
    for (qsizetype newline; (newline = m_buffer.indexOf('\n', m_scanned)) >= 0;) {
        const QByteArrayView line = withoutCr(QByteArrayView(m_buffer).sliced(m_lineStart, newline - m_lineStart));
        m_scanned = newline + 1;
        if (!line.isEmpty()) {
            m_lineStart = m_scanned;
            continue;
        }
        const QByteArrayView head = QByteArrayView(m_buffer).first(m_lineStart);
        // Counted in this piece, not in the buffer: with 10 bytes held before and the empty line
        // ending at 40, 30 are used. Whatever was copied beyond that is discarded, as the caller
        // still holds it.
        const qsizetype used = m_scanned - before;
        const bool parsed = head.isEmpty() || parseHead(head); // empty lines before a head are skipped
        m_buffer.clear();
        m_scanned = m_lineStart = 0;
        if (!parsed)
            return 0;
        if (!head.isEmpty() && m_head.status >= 200)
            frameBody();
        return used;
    }
    m_scanned = m_buffer.size();
    if (m_buffer.size() > MaxHeadBytes)
        return fail(text(QT_TRANSLATE_NOOP("HttpResponse", "заголовок ответа больше %1 КБ")).arg(MaxHeadBytes / 1024));
    return bytes.size();
}

bool HttpResponseParser::parseHead(QByteArrayView text)
{
    HttpHead head;
    const QList<QByteArrayView> lines = [&] {
        QList<QByteArrayView> split;
        for (qsizetype start = 0; start < text.size();) {
            const qsizetype newline = text.indexOf('\n', start);
            split << withoutCr(text.sliced(start, newline - start));
            start = newline + 1;
        }
        return split;
    }();
    // HTTP/1.1 200 OK
    const QByteArrayView status = lines.constFirst();
    // Positions are fixed: in "HTTP/1.1 200 OK" the minor version is at 7, spaces at 8 and 12, the
    // status at 9 to 11. The reason may be absent, so 12 characters are enough.
    if (!status.startsWith("HTTP/1.") || status.size() < 12 || !isDigits(status.sliced(7, 1)) || status[8] != ' '
        || !isDigits(status.sliced(9, 3)) || (status.size() > 12 && status[12] != ' ')) {
        fail(::text(QT_TRANSLATE_NOOP("HttpResponse", "неверная строка состояния: %1"))
                 .arg(QString::fromLatin1(status.first(std::min<qsizetype>(status.size(), 80)))));
        return false;
    }
    head.minorVersion = status[7] - '0';
    head.status = status.sliced(9, 3).toInt();
    for (const QByteArrayView line : lines.sliced(1)) {
        if ((line.startsWith(' ') || line.startsWith('\t')) && !head.fields.isEmpty()) {
            // A value folded onto the next line, as old servers send it.
            head.fields.last().second += ' ' + line.trimmed().toByteArray();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        const QByteArrayView name = colon > 0 ? line.first(colon).trimmed() : QByteArrayView();
        if (name.isEmpty()) {
            fail(::text(QT_TRANSLATE_NOOP("HttpResponse", "неверное поле заголовка: %1"))
                     .arg(QString::fromLatin1(line.first(std::min<qsizetype>(line.size(), 80)))));
            return false;
        }
        head.fields.emplaceBack(name.toByteArray().toLower(), line.sliced(colon + 1).trimmed().toByteArray());
    }
    // Set only once the whole head has parsed, so a malformed one leaves m_head as it was.
    m_head = std::move(head);
    return true;
}

void HttpResponseParser::frameBody()
{
    const QByteArray connection = m_head.value("connection").toLower();
    // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes it unless told to keep
    // it.
    m_keepAlive = m_head.minorVersion >= 1 ? !connection.contains("close") : connection.contains("keep-alive");
    m_state = State::Body;
    const QByteArray transfer = m_head.value("transfer-encoding").toLower();
    const QList<QByteArray> lengths = m_head.values("content-length");
    // Tested before any length: such an answer has no body, even where its fields give a size.
    if (m_headRequest || m_head.status == 204 || m_head.status == 304) {
        m_state = State::Complete;
    } else if (!transfer.isEmpty()) {
        // Chunked when that is the last coding; any other ends with the connection.
        m_framing = transfer.split(',').constLast().trimmed() == "chunked" ? Framing::Chunked : Framing::UntilClose;
        // Transfer-Encoding wins over Content-Length; when both are sent, the body is read by the
        // former and the connection is not reused.
        m_keepAlive = m_keepAlive && m_framing == Framing::Chunked && lengths.isEmpty();
    } else if (!lengths.isEmpty()) {
        // Several equal lengths count as one.
        const QByteArray length = lengths.constFirst().split(',').constFirst().trimmed();
        // Eighteen digits at most stay below the limit of qint64, about 9.2e18. "5, 5" passes as
        // 5, "5, 6" fails.
        bool same = isDigits(length) && length.size() <= 18;
        for (const QByteArray &value : lengths) {
            for (const QByteArray &part : value.split(','))
                same = same && part.trimmed() == length;
        }
        if (!same) {
            fail(text(QT_TRANSLATE_NOOP("HttpResponse", "неверная длина ответа: %1"))
                     .arg(QString::fromLatin1(lengths.join(", ").left(80))));
            return;
        }
        m_framing = Framing::Length;
        m_remaining = length.toLongLong();
        // Completed here because feed() may get no further bytes that would do it.
        if (m_remaining == 0)
            m_state = State::Complete;
    } else {
        m_framing = Framing::UntilClose;
        m_keepAlive = false;
    }
}

void HttpResponseParser::keep(QByteArrayView bytes)
{
    m_bodyBytes += bytes.size();
    if (m_keepBody)
        m_body.append(bytes);
}

qsizetype HttpResponseParser::keepRemaining(QByteArrayView bytes)
{
    const QByteArrayView part = bytes.first(std::min<qint64>(bytes.size(), m_remaining));
    keep(part);
    m_remaining -= part.size();
    return part.size();
}

qsizetype HttpResponseParser::feedBody(QByteArrayView bytes)
{
    switch (m_framing) {
    case Framing::Length: {
        const qsizetype used = keepRemaining(bytes);
        if (m_remaining == 0)
            m_state = State::Complete;
        return used;
    }
    case Framing::UntilClose: keep(bytes); return bytes.size();
    case Framing::Chunked: return feedChunked(bytes);
    case Framing::None: break;
    }
    m_state = State::Complete;
    return 0;
}

// One call handles one part, and feed() calls again for the rest. For the lines "5", "hello", "0"
// and an empty one the parts run Size, Data, DataEnd, Size, Trailer, and the empty line completes
// the answer.
qsizetype HttpResponseParser::feedChunked(QByteArrayView bytes)
{
    qsizetype used = 0;
    QByteArray line;
    switch (m_chunkPart) {
    case ChunkPart::Size:
        if (takeLine(bytes, used, line) && parseChunkSize(line))
            m_chunkPart = m_remaining > 0 ? ChunkPart::Data : ChunkPart::Trailer;
        return used;
    case ChunkPart::Data:
        used = keepRemaining(bytes);
        if (m_remaining == 0)
            m_chunkPart = ChunkPart::DataEnd;
        return used;
    case ChunkPart::DataEnd:
        if (takeLine(bytes, used, line)) {
            if (!line.isEmpty())
                return fail(text(QT_TRANSLATE_NOOP("HttpResponse", "блок ответа длиннее своей длины")));
            m_chunkPart = ChunkPart::Size;
        }
        return used;
    case ChunkPart::Trailer:
        // Trailer fields up to an empty line; they are not needed.
        if (takeLine(bytes, used, line)) {
            m_trailerBytes += line.size();
            if (line.isEmpty())
                m_state = State::Complete;
            else if (m_trailerBytes > MaxHeadBytes)
                return fail(
                    text(QT_TRANSLATE_NOOP("HttpResponse", "заголовок ответа больше %1 КБ")).arg(MaxHeadBytes / 1024));
        }
        return used;
    }
    return used;
}

bool HttpResponseParser::takeLine(QByteArrayView bytes, qsizetype &used, QByteArray &line)
{
    const qsizetype newline = bytes.indexOf('\n');
    used = newline < 0 ? bytes.size() : newline + 1;
    // The line feed is left out but a carriage return stays until the line is whole, because the
    // two may arrive in different pieces.
    m_buffer.append(bytes.first(newline < 0 ? bytes.size() : newline));
    if (m_buffer.size() > MaxChunkLineBytes) {
        fail(text(QT_TRANSLATE_NOOP("HttpResponse", "неверный блок ответа: %1"))
                 .arg(QString::fromLatin1(m_buffer.left(80))));
        return false;
    }
    if (newline < 0)
        return false;
    line = withoutCr(m_buffer).toByteArray();
    m_buffer.clear();
    return true;
}

bool HttpResponseParser::parseChunkSize(QByteArrayView line)
{
    // 1a3f, then perhaps spaces and ";name=value" extensions, which are dropped.
    qsizetype digits = 0;
    qint64 size = 0;
    for (; digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])); ++digits)
        size = size * 16 + hexValue(line[digits]);
    const QByteArrayView rest = line.sliced(digits).trimmed();
    // Fifteen hex digits are 60 bits, which fit qint64. "1a3f" gives 6719 and "1a3f;x=1" the same,
    // while "1a3f x" fails.
    if (digits == 0 || digits > 15 || !(rest.isEmpty() || rest.startsWith(';'))) {
        fail(text(QT_TRANSLATE_NOOP("HttpResponse", "неверный блок ответа: %1"))
                 .arg(QString::fromLatin1(line.first(std::min<qsizetype>(line.size(), 80)))));
        return false;
    }
    m_remaining = size;
    return true;
}
