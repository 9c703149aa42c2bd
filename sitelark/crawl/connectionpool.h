#pragma once

#include "browser/loadfailure.h"
#include "crawl/httpresponseparser.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class HttpConnection;

struct HttpRequest
{
    QUrl address;
    bool head = false;
    QList<std::pair<QByteArray, QByteArray>> fields; // sent beside Host
    int timeoutMs = 30000;                           // for the whole request
    qint64 maxBodyBytes = 20 << 20;                  // a longer body is cut
    std::function<bool(const HttpHead &)> wantBody;  // asked once the head is in; none: every body
};

struct HttpAnswer
{
    HttpHead head;
    QByteArray body;     // when it was wanted and is whole
    bool cut = false;    // the body was longer than the cap
    LoadFailure failure; // no answer: why
};

// HTTP/1.1 requests over kept-alive connections, many at once: a few idle connections kept per
// scheme, host and port and reused, each host looked up once. A request that a reused connection
// ends before any byte of its answer is sent once more, on a new connection.
class ConnectionPool : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxIdlePerServer = 16;
    static constexpr int MaxIdle = 64;

    explicit ConnectionPool(QObject *parent = nullptr);
    ~ConnectionPool() override;

    // done is called once, from the event loop, unless the pool is destroyed first.
    void request(HttpRequest request, std::function<void(const HttpAnswer &)> done);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Exchange;
    using ExchangePtr = std::shared_ptr<Exchange>;

    void start(const ExchangePtr &exchange, bool reuse);
    void lookedUp(const QString &host, const QList<QHostAddress> &addresses);
    void open(const ExchangePtr &exchange, const QList<QHostAddress> &addresses);
    void send(const ExchangePtr &exchange, HttpConnection *connection);
    HttpConnection *newConnection(const ExchangePtr &exchange);
    void headReady(HttpConnection *connection);
    void answered(HttpConnection *connection);
    void failed(HttpConnection *connection, const LoadFailure &failure);
    void dropIdle(HttpConnection *connection);
    void release(HttpConnection *connection);
    void finish(const ExchangePtr &exchange, const HttpAnswer &answer);

    QHash<QString, QList<HttpConnection *>> m_idle; // by server, the last used last
    QList<HttpConnection *> m_idleOrder;            // all of them, the last used last
    QHash<HttpConnection *, ExchangePtr> m_busy;    // opening, or waiting for an answer
    QHash<QString, QList<QHostAddress>> m_hosts;    // looked up; empty: not found
    QHash<QString, QList<ExchangePtr>> m_lookingUp; // by host
    QHash<int, ExchangePtr> m_deadlines;            // by timer
    bool m_inRequest = false;
};
