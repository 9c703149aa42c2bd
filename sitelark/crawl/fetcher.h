#pragma once

#include "browser/loadfailure.h"
#include "crawl/connectionpool.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>

// The answer to one request of a crawl, after its redirects.
struct Fetched
{
    int status = 0;             // 0: no answer
    QUrl finalAddress;          // where the redirects ended; the address itself without any
    QByteArray contentType;     // of the final answer
    QByteArray body;            // of a GET answer that is HTML, up to the size cap
    LoadFailure failure;        // why there is no answer
    int retryAfterSeconds = -1; // a 429 or 503 answer's Retry-After in seconds; -1 without one
    QByteArray robotsTag;       // the final answer's X-Robots-Tag headers, joined with ", "
    qint64 ms = 0;

    bool isHtml() const;
};

// Requests of a crawl, asynchronous and many at once: redirects followed by hand (at most
// MaxRedirects hops, a loop counting as too many), a time-out per request, bodies read only when
// they are HTML.
class Fetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxRedirects = 10;
    static constexpr qint64 MaxBodyBytes = 20 << 20;

    explicit Fetcher(int timeoutMs, QObject *parent = nullptr);

    enum class Method {
        Head,
        Get,     // the body is read only when it is HTML
        GetText, // the body is read whatever its type
    };
    // Requests the address; done is called once, from the event loop, with the answer.
    void fetch(const QUrl &address, Method method, std::function<void(const Fetched &)> done);

private:
    struct Request;
    struct Hop;
    void send(const std::shared_ptr<Request> &request);
    void sendDirect(const std::shared_ptr<Request> &request);
    void sendThroughManager(const std::shared_ptr<Request> &request);
    void finishManaged(const std::shared_ptr<Request> &request, class QNetworkReply *reply);
    void answered(const std::shared_ptr<Request> &request, const Hop &hop);
    int remainingMs(const Request &request) const;

    // Through a proxy, and for any scheme but http and https, the manager carries the requests;
    // otherwise the pool's own lean connections do.
    QNetworkAccessManager m_manager;
    ConnectionPool m_pool;
    int m_timeoutMs;
};
