#include "crawl/fetcher.h"

#include <QNetworkReply>
#include <QTimer>

struct Fetcher::Request
{
    QUrl address;
    Method method;
    std::function<void(const Fetched &)> done;
    Fetched result;
    QElapsedTimer clock;
    int hops = 0;
};

namespace {

LoadFailure failureOf(QNetworkReply::NetworkError error, const QString &text)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return {LoadFailure::ConnectionRefused};
    case QNetworkReply::HostNotFoundError: return {LoadFailure::HostNotFound};
    case QNetworkReply::SslHandshakeFailedError: return {LoadFailure::SecureConnection};
    case QNetworkReply::RemoteHostClosedError: return {LoadFailure::ConnectionLost};
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return {LoadFailure::TimedOut};
    default: return {LoadFailure::Network, int(error), text};
    }
}

bool htmlType(const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    return type.isEmpty() || type.startsWith("text/html") || type.startsWith("application/xhtml+xml");
}

} // namespace

bool Fetched::isHtml() const
{
    return status >= 200 && status < 300 && htmlType(contentType);
}

Fetcher::Fetcher(int timeoutMs, QObject *parent) : QObject(parent), m_timeoutMs(timeoutMs)
{
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void Fetcher::fetch(const QUrl &address, Method method, std::function<void(const Fetched &)> done)
{
    auto request = std::make_shared<Request>();
    request->address = address;
    request->method = method;
    request->done = std::move(done);
    request->result.finalAddress = address;
    request->clock.start();
    send(request);
}

void Fetcher::send(const std::shared_ptr<Request> &request)
{
    QNetworkRequest networkRequest(request->result.finalAddress);
    networkRequest.setRawHeader("User-Agent", "Mozilla/5.0 (compatible; Sitelark)");
    networkRequest.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply
        = request->method == Method::Head ? m_manager.head(networkRequest) : m_manager.get(networkRequest);
    // The time-out holds for the whole request, however slowly its answer drips.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(std::max<qint64>(1, m_timeoutMs - request->clock.elapsed()));
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, method = request->method] {
        // A body that is not HTML, or too large, is not read: its status is enough.
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (method == Method::Get && status >= 200 && status < 300 && !htmlType(type))
            reply->setProperty("skipBody", true);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->property("skipBody").toBool() || reply->bytesAvailable() > MaxBodyBytes) {
            reply->setProperty("cut", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, request, reply] { finish(request, reply); });
}

void Fetcher::finish(const std::shared_ptr<Request> &request, QNetworkReply *reply)
{
    reply->deleteLater();
    Fetched &result = request->result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool cut = reply->property("cut").toBool();
    if (status == 0) {
        result.failure = failureOf(reply->error(), reply->errorString());
    } else {
        result.status = status;
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status >= 300 && status < 400 && location.isValid() && !location.isEmpty()) {
            if (++request->hops > MaxRedirects) {
                result.failure = {LoadFailure::TooManyRedirects, MaxRedirects};
                result.status = 0;
            } else {
                result.finalAddress = result.finalAddress.resolved(location);
                if (status == 303)
                    request->method = Method::Get;
                send(request);
                return;
            }
        } else if (!cut
                   && (request->method == Method::GetText
                       || (request->method == Method::Get && htmlType(result.contentType)))) {
            result.body = reply->readAll();
        }
        result.robotsTag = reply->rawHeader("X-Robots-Tag");
        if (status == 429 || status == 503) {
            bool ok = false;
            const int seconds = reply->rawHeader("Retry-After").trimmed().toInt(&ok);
            if (ok && seconds >= 0)
                result.retryAfterSeconds = seconds;
        }
    }
    result.ms = request->clock.elapsed();
    request->done(result);
}
