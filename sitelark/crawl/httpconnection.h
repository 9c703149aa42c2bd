#pragma once

#include "browser/loadfailure.h"
#include "crawl/httpresponseparser.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <optional>

class QTcpSocket;

// One connection to a server, plain or TLS, that carries one request at a time and stays open
// between them while the server keeps it.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    enum class Phase { Opening, Idle, Busy, Closed };

    // Bodies that are not wanted are read and dropped up to this length, so that the connection
    // can carry the next request; a longer one ends the connection.
    static constexpr qint64 MaxDroppedBytes = 64 * 1024;

    // server: the scheme, host and port it goes to, as its pool names them.
    HttpConnection(const QString &server, bool tls, QObject *parent = nullptr);
    ~HttpConnection() override;

    // Tries each address in turn, as QTcpSocket does with a host name; opened() or failed()
    // follows. peerName: the name the server's certificate must carry.
    void open(const QList<QHostAddress> &addresses, quint16 port, const QString &peerName);
    // Sends a request's whole head; headReady(), then answered() or failed() follow. A body
    // longer than maxBodyBytes is cut: the answer ends there, and so does the connection.
    void send(const QByteArray &request, bool headRequest, qint64 maxBodyBytes);
    // Called from headReady(): the body is not wanted.
    void dropBody() { m_dropBody = true; }
    // Ends the connection without a word.
    void close();

    QString server() const { return m_server; }
    Phase phase() const { return m_phase; }
    // Answers this connection carried whole so far.
    int answers() const { return m_answers; }
    const HttpResponseParser &answer() const { return m_answer; }
    HttpResponseParser &answer() { return m_answer; }
    // The body was cut (or not read) at the answer that just ended.
    bool bodyCut() const { return m_bodyCut; }

signals:
    void opened();
    void headReady();
    // The answer is in (its body as far as it is wanted); the connection is Idle again when it
    // can carry another request, Closed otherwise.
    void answered();
    // While opening or waiting for an answer; the connection is Closed.
    void failed(const LoadFailure &failure);
    // The server ended the connection while it was idle.
    void closedWhileIdle();

private:
    void connectNext();
    void readAnswer();
    void socketError();
    void ended();
    void finish();
    void fail(const LoadFailure &failure);

    QString m_server;
    bool m_tls;
    QTcpSocket *m_socket;
    Phase m_phase = Phase::Opening;
    QList<QHostAddress> m_addresses;
    quint16 m_port = 0;
    QString m_peerName;
    bool m_tcpConnected = false;
    bool m_ending = false; // the server has closed
    HttpResponseParser m_answer;
    qint64 m_maxBodyBytes = 0;
    bool m_dropBody = false;
    bool m_bodyCut = false;
    int m_answers = 0;
};
