#include "crawl/connectionpool.h"

#include "crawl/httpconnection.h"

#include <QHostInfo>
#include <QTimerEvent>

struct ConnectionPool::Exchange
{
    HttpRequest request;
    std::function<void(const HttpAnswer &)> done;
    QString server;   // scheme, host and port
    QByteArray bytes; // the request as it is sent
    int timer = 0;
    bool retried = false;
    bool finished = false;
    HttpConnection *connection = nullptr;
};

namespace {

bool isTls(const QUrl &address)
{
    return address.scheme().compare(QLatin1StringView("https"), Qt::CaseInsensitive) == 0;
}

quint16 portOf(const QUrl &address)
{
    return quint16(address.port(isTls(address) ? 443 : 80));
}

QByteArray requestBytes(const HttpRequest &request)
{
    const QUrl &address = request.address;
    QByteArray target = address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (address.port() != -1 && address.port() != (isTls(address) ? 443 : 80))
        host += ':' + QByteArray::number(address.port());
    QByteArray bytes = (request.head ? "HEAD " : "GET ") + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : request.fields)
        bytes += name + ": " + value + "\r\n";
    return bytes + "\r\n";
}

} // namespace

ConnectionPool::ConnectionPool(QObject *parent) : QObject(parent) { }

ConnectionPool::~ConnectionPool()
{
    // Before the tables they report to are gone.
    qDeleteAll(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly));
}

void ConnectionPool::request(HttpRequest request, std::function<void(const HttpAnswer &)> done)
{
    auto exchange = std::make_shared<Exchange>();
    const QUrl &address = request.address;
    exchange->server = address.scheme().toLower() + u"://" + address.host() + u':' + QString::number(portOf(address));
    exchange->bytes = requestBytes(request);
    exchange->timer = startTimer(std::max(1, request.timeoutMs));
    exchange->request = std::move(request);
    exchange->done = std::move(done);
    m_deadlines.insert(exchange->timer, exchange);
    const bool nested = std::exchange(m_inRequest, true);
    start(exchange, true);
    m_inRequest = nested;
}

void ConnectionPool::start(const ExchangePtr &exchange, bool reuse)
{
    if (exchange->finished)
        return;
    if (QList<HttpConnection *> &idle = m_idle[exchange->server]; reuse && !idle.isEmpty()) {
        HttpConnection *connection = idle.takeLast();
        m_idleOrder.removeOne(connection);
        return send(exchange, connection);
    }
    const QString host = exchange->request.address.host();
    if (QHostAddress address; address.setAddress(host))
        return open(exchange, {address});
    if (const auto known = m_hosts.constFind(host); known != m_hosts.cend())
        return open(exchange, *known);
    QList<ExchangePtr> &waiting = m_lookingUp[host];
    waiting << exchange;
    if (waiting.size() == 1)
        QHostInfo::lookupHost(host, this, [this, host](const QHostInfo &info) { lookedUp(host, info.addresses()); });
}

void ConnectionPool::lookedUp(const QString &host, const QList<QHostAddress> &addresses)
{
    m_hosts.insert(host, addresses);
    for (const ExchangePtr &exchange : m_lookingUp.take(host)) {
        if (!exchange->finished)
            open(exchange, addresses);
    }
}

void ConnectionPool::open(const ExchangePtr &exchange, const QList<QHostAddress> &addresses)
{
    if (addresses.isEmpty())
        return finish(exchange, {{}, {}, false, {LoadFailure::HostNotFound}});
    auto *connection = newConnection(exchange);
    exchange->connection = connection;
    m_busy.insert(connection, exchange);
    connection->open(addresses, portOf(exchange->request.address), exchange->request.address.host(QUrl::FullyEncoded));
}

HttpConnection *ConnectionPool::newConnection(const ExchangePtr &exchange)
{
    auto *connection = new HttpConnection(exchange->server, isTls(exchange->request.address), this);
    connect(connection, &HttpConnection::opened, this, [this, connection] {
        if (const ExchangePtr exchange = m_busy.value(connection))
            send(exchange, connection);
    });
    connect(connection, &HttpConnection::headReady, this, [this, connection] { headReady(connection); });
    connect(connection, &HttpConnection::answered, this, [this, connection] { answered(connection); });
    connect(connection, &HttpConnection::failed, this,
            [this, connection](const LoadFailure &failure) { failed(connection, failure); });
    connect(connection, &HttpConnection::closedWhileIdle, this, [this, connection] { dropIdle(connection); });
    return connection;
}

void ConnectionPool::send(const ExchangePtr &exchange, HttpConnection *connection)
{
    exchange->connection = connection;
    m_busy.insert(connection, exchange);
    connection->send(exchange->bytes, exchange->request.head, exchange->request.maxBodyBytes);
}

void ConnectionPool::headReady(HttpConnection *connection)
{
    const ExchangePtr exchange = m_busy.value(connection);
    if (exchange && exchange->request.wantBody && !exchange->request.wantBody(connection->answer().head()))
        connection->dropBody();
}

void ConnectionPool::answered(HttpConnection *connection)
{
    const ExchangePtr exchange = m_busy.take(connection);
    HttpAnswer answer;
    answer.head = connection->answer().head();
    answer.cut = connection->bodyCut();
    if (!answer.cut)
        answer.body = connection->answer().takeBody();
    release(connection);
    if (exchange)
        finish(exchange, answer);
}

void ConnectionPool::failed(HttpConnection *connection, const LoadFailure &failure)
{
    const ExchangePtr exchange = m_busy.take(connection);
    connection->deleteLater();
    if (!exchange)
        return;
    // A kept-alive connection that the server closed just as the request went out: not an answer.
    if (connection->answers() > 0 && !connection->answer().started() && !exchange->retried) {
        exchange->retried = true;
        return start(exchange, false);
    }
    finish(exchange, {{}, {}, false, failure});
}

void ConnectionPool::release(HttpConnection *connection)
{
    QList<HttpConnection *> &idle = m_idle[connection->server()];
    if (connection->phase() != HttpConnection::Phase::Idle || idle.size() >= MaxIdlePerServer) {
        connection->close();
        connection->deleteLater();
        return;
    }
    idle << connection;
    m_idleOrder << connection;
    // Many servers each keep a connection or two: the one idle longest goes.
    if (m_idleOrder.size() > MaxIdle) {
        HttpConnection *oldest = m_idleOrder.constFirst();
        oldest->close();
        dropIdle(oldest);
    }
}

void ConnectionPool::dropIdle(HttpConnection *connection)
{
    m_idle[connection->server()].removeOne(connection);
    m_idleOrder.removeOne(connection);
    connection->deleteLater();
}

void ConnectionPool::finish(const ExchangePtr &exchange, const HttpAnswer &answer)
{
    if (exchange->finished)
        return;
    exchange->finished = true;
    if (m_deadlines.remove(exchange->timer))
        killTimer(exchange->timer);
    // No answer, not even a failure, comes before request() returns.
    if (m_inRequest)
        QMetaObject::invokeMethod(
            this, [exchange, answer] { exchange->done(answer); }, Qt::QueuedConnection);
    else
        exchange->done(answer);
}

void ConnectionPool::timerEvent(QTimerEvent *event)
{
    const ExchangePtr exchange = m_deadlines.take(event->timerId());
    killTimer(event->timerId());
    if (!exchange)
        return;
    if (HttpConnection *connection = exchange->connection; connection && m_busy.value(connection) == exchange) {
        m_busy.remove(connection);
        connection->close();
        connection->deleteLater();
    }
    finish(exchange, {{}, {}, false, {LoadFailure::TimedOut}});
}
