/*
 * Drives one socket to one server through its phases: opening, idle, busy with a request, closed.
 * open() tries the server's addresses in turn, and send() may be called while the connection is
 * idle, one request at a time. Arriving bytes go through readAnswer() into the response parser,
 * whose state decides when an answer is reported. The phase tells what a socket event means: the
 * server closing is the end of an idle connection, but may complete an answer or break it off when
 * busy.
 */
#include "crawl/httpconnection.h"

#include <QNetworkProxy>
#include <QSslSocket>

namespace {

LoadFailure failureOf(QAbstractSocket::SocketError error, const QString &text)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return {LoadFailure::ConnectionRefused};
    case QAbstractSocket::HostNotFoundError: return {LoadFailure::HostNotFound};
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return {LoadFailure::SecureConnection};
    case QAbstractSocket::RemoteHostClosedError: return {LoadFailure::ConnectionLost};
    case QAbstractSocket::SocketTimeoutError: return {LoadFailure::TimedOut};
    default: return {LoadFailure::Network, int(error), text};
    }
}

} // namespace

HttpConnection::HttpConnection(const QString &server, bool tls, QObject *parent)
    : QObject(parent), m_server(server), m_tls(tls), m_socket(tls ? new QSslSocket(this) : new QTcpSocket(this))
{
    // Requests go through here only when no proxy is in force.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // For TLS this is only half the way, and opened() waits for the encryption. The flag is set in
    // both cases, since socketError() turns to another address only before this point.
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_tcpConnected = true;
        if (!m_tls) {
            m_phase = Phase::Idle;
            emit opened();
        }
    });
    if (tls) {
        connect(static_cast<QSslSocket *>(m_socket), &QSslSocket::encrypted, this, [this] {
            m_phase = Phase::Idle;
            emit opened();
        });
    }
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAnswer);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &HttpConnection::socketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::ended);
}

HttpConnection::~HttpConnection()
{
    // The socket is a child and is destroyed after this destructor has run; a signal it sent then
    // would reach an object already half gone.
    m_socket->disconnect(this);
}

// Needs at least one address, as connectNext() takes the first without asking. Without TLS support
// failed() is emitted before this returns.
void HttpConnection::open(const QList<QHostAddress> &addresses, quint16 port, const QString &peerName)
{
    m_addresses = addresses;
    m_port = port;
    m_peerName = peerName;
    if (m_tls && !QSslSocket::supportsSsl())
        return fail({LoadFailure::SecureConnection});
    connectNext();
}

void HttpConnection::connectNext()
{
    const QHostAddress address = m_addresses.takeFirst();
    m_tcpConnected = false;
    // The connection goes to a numeric address, so the host name is passed along for the
    // certificate to be checked against.
    if (m_tls)
        static_cast<QSslSocket *>(m_socket)->connectToHostEncrypted(address.toString(), m_port, m_peerName);
    else
        m_socket->connectToHost(address, m_port);
}

void HttpConnection::send(const QByteArray &request, bool headRequest, qint64 maxBodyBytes)
{
    m_phase = Phase::Busy;
    // The parser has to know of a HEAD request, whose answer may state a Content-Length and yet
    // has no body.
    m_answer = HttpResponseParser(headRequest);
    m_maxBodyBytes = maxBodyBytes;
    m_dropBody = false;
    m_bodyCut = false;
    m_socket->write(request);
    m_socket->flush();
}

void HttpConnection::readAnswer()
{
    const QByteArray bytes = m_socket->readAll();
    if (m_phase == Phase::Idle && !bytes.isEmpty()) {
        // A server that talks out of turn is not trusted with the next request.
        close();
        emit closedWhileIdle();
    }
    if (m_phase != Phase::Busy)
        return;
    using State = HttpResponseParser::State;
    QByteArrayView rest = bytes;
    // One read may hold the head and part of the body: feed() tells how many bytes it took, and
    // the loop offers it the rest.
    while (!rest.isEmpty() && (m_answer.state() == State::Head || m_answer.state() == State::Body)) {
        const bool inHead = m_answer.state() == State::Head;
        rest = rest.sliced(m_answer.feed(rest));
        if (inHead && m_answer.state() != State::Head && m_answer.state() != State::Malformed) {
            emit headReady();
            // Read after headReady(), so that a decision made by its receiver takes effect at
            // once. A short rest is read past, which keeps the connection usable; a negative
            // length or one above MaxDroppedBytes cuts the answer instead.
            if (m_dropBody) {
                m_answer.dropBody();
                const qint64 length = m_answer.remainingLength();
                if (m_answer.state() == State::Body && (length < 0 || length > MaxDroppedBytes))
                    m_bodyCut = true;
            }
        }
        if (m_answer.body().size() > m_maxBodyBytes)
            m_bodyCut = true;
        if (m_bodyCut) {
            // The rest of the body is not wanted, and only closing skips it.
            close();
            // A cut answer is reported as answered and not as failed, since its status and headers
            // are complete.
            ++m_answers;
            emit answered();
            return;
        }
    }
    if (m_answer.state() == State::Malformed)
        return fail({LoadFailure::Network, 0, m_answer.error()});
    if (m_answer.state() == State::Complete) {
        // Bytes beyond the answer belong to no request: the connection is not used again.
        if (!m_answer.keepsConnection() || !rest.isEmpty() || m_ending)
            close();
        else
            m_phase = Phase::Idle;
        // The phase is settled before the signal, so that a receiver can send the next request
        // from its slot.
        ++m_answers;
        emit answered();
    }
}

void HttpConnection::socketError()
{
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError)
        return ended();
    // The next address is tried only while TCP has not connected; a later error, such as a failed
    // TLS handshake, is final even when addresses remain.
    if (m_phase == Phase::Opening && !m_tcpConnected && !m_addresses.isEmpty())
        return connectNext();
    if (m_phase == Phase::Idle) {
        close();
        emit closedWhileIdle();
    } else if (m_phase != Phase::Closed) {
        fail(failureOf(error, m_socket->errorString()));
    }
}

void HttpConnection::ended()
{
    if (m_phase == Phase::Idle) {
        close();
        emit closedWhileIdle();
        return;
    }
    if (m_phase == Phase::Busy) {
        // Bytes may still wait in the socket, so they are read before the answer is judged. The
        // flag makes readAnswer() close the connection instead of leaving it idle if they complete
        // the answer.
        m_ending = true;
        readAnswer();
        if (m_phase != Phase::Busy)
            return;
        // An answer without a stated length ends with the connection; only now can the parser tell
        // whether it is complete.
        m_answer.end();
        if (m_answer.state() == HttpResponseParser::State::Complete) {
            close();
            ++m_answers;
            emit answered();
            return;
        }
    }
    if (m_phase != Phase::Closed)
        fail({LoadFailure::ConnectionLost});
}

void HttpConnection::close()
{
    m_phase = Phase::Closed;
    // Must come before abort(), which can emit disconnected() at once and would run ended() again.
    m_socket->disconnect(this);
    m_socket->abort();
}

void HttpConnection::fail(const LoadFailure &failure)
{
    close();
    emit failed(failure);
}
