/*
 * Carries each fetch from hop to hop until an answer that is not a followed redirect, then hands
 * the gathered result to the caller's callback. send() picks the carrier for the current address:
 * the connection pool for http and https without a proxy, the network manager for the rest. Both
 * turn their outcome into a Hop and end in answered(), which sends the request on to a redirect's
 * target or finishes it. The state of a fetch lives in a shared object that the pending callbacks
 * hold, and the manager's cookie jar serves both carriers.
 */
#include "crawl/fetcher.h"

#include "base/error.h"
#include "net/contentdecoder.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>

struct Fetcher::Request
{
    // The address as given to fetch(); the one in use moves along in result.finalAddress.
    QUrl address;
    Method method;
    std::function<void(const Fetched &)> done;
    Fetched result;
    // Started once and not restarted by a redirect, so that the time left and the reported time
    // cover all the hops.
    QElapsedTimer clock;
    int hops = 0;
};

// One answer of the chain of redirects, whichever way it came.
struct Fetcher::Hop
{
    int status = 0; // 0: no answer
    QByteArray contentType;
    QUrl location; // of a redirect
    QByteArray retryAfter;
    QByteArray robotsTag;
    QByteArray body;
    // Looked at only when status is 0.
    LoadFailure failure;
};

namespace {

const QByteArray UserAgent = "Mozilla/5.0 (compatible; Sitelark)";

// The deadline in sendThroughManager() aborts the reply, which Qt reports as
// OperationCanceledError, so a cancelled request counts as timed out. An error without a kind of
// its own keeps Qt's number and text.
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

// An answer without a Content-Type counts as HTML. Only the start is compared, so that parameters
// do not matter: "Text/HTML; charset=utf-8" passes.
bool htmlType(const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    return type.isEmpty() || type.startsWith("text/html") || type.startsWith("application/xhtml+xml");
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// Whether the answer's body is read: never for HEAD, always for GetText, for Get when it is HTML.
bool wantsBody(Fetcher::Method method, int status, const QByteArray &contentType)
{
    if (method == Fetcher::Method::Get && status >= 200 && status < 300 && !htmlType(contentType))
        return false;
    return method == Fetcher::Method::GetText || (method == Fetcher::Method::Get && htmlType(contentType));
}

// The body without its content coding (gzip, deflate); empty when it inflates beyond the size cap,
// as a body that long is not read. Throws Error for a coding it does not know or damaged data.
QByteArray decoded(const QByteArray &encoding, const QByteArray &body)
{
    ContentDecoder decoder(encoding);
    if (decoder.isIdentity() || body.isEmpty())
        return body;
    QByteArray out;
    decoder.decode(body, out, Fetcher::MaxBodyBytes);
    // Comes before the test for completeness, so that a body over the cap gives an empty result
    // and not an error.
    if (out.size() > Fetcher::MaxBodyBytes)
        return {};
    if (!decoder.isComplete())
        throw Error(QStringLiteral("Damaged compressed data"));
    return out;
}

// Qt lists proxies in order of preference, so only the first counts: NoProxy there means a direct
// connection, whatever follows.
bool viaProxy(const QUrl &address)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(address));
    return !proxies.isEmpty() && proxies.constFirst().type() != QNetworkProxy::NoProxy;
}

} // namespace

// Narrower than the test for reading a body: a 404 page of type text/html has its body read for
// Get, yet is not HTML here.
bool Fetched::isHtml() const
{
    return status >= 200 && status < 300 && htmlType(contentType);
}

Fetcher::Fetcher(int timeoutMs, QObject *parent) : QObject(parent), m_timeoutMs(timeoutMs)
{
    // Qt would otherwise follow redirects itself, and answered() could neither count the hops nor
    // choose the carrier for each.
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

// At least 1, so that a hop begun too late still gets a timer that fires almost at once: with
// 10000 ms allowed and 10400 elapsed, -400 becomes 1.
int Fetcher::remainingMs(const Request &request) const
{
    // The time-out holds for the whole request, its redirects included.
    return int(std::max<qint64>(1, m_timeoutMs - request.clock.elapsed()));
}

// Runs again for each redirect followed, because the new address may have another scheme or fall
// under another proxy setting.
void Fetcher::send(const std::shared_ptr<Request> &request)
{
    const QUrl &address = request->result.finalAddress;
    const QString scheme = address.scheme().toLower();
    if ((scheme == u"http" || scheme == u"https") && !viaProxy(address))
        sendDirect(request);
    else
        sendThroughManager(request);
}

void Fetcher::sendDirect(const std::shared_ptr<Request> &request)
{
    const QUrl address = request->result.finalAddress;
    HttpRequest http;
    http.address = address;
    http.head = request->method == Method::Head;
    http.fields = {{"User-Agent", UserAgent}, {"Accept-Encoding", "gzip, deflate"}};
    // The manager adds cookies to its own requests and stores those it receives; on this path both
    // are done by hand with the same jar.
    QNetworkCookieJar *jar = m_manager.cookieJar();
    if (const QList<QNetworkCookie> cookies = jar->cookiesForUrl(address); !cookies.isEmpty()) {
        QByteArrayList pairs;
        for (const QNetworkCookie &cookie : cookies)
            pairs << cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        http.fields.emplaceBack("Cookie", pairs.join("; "));
    }
    http.timeoutMs = remainingMs(*request);
    http.maxBodyBytes = MaxBodyBytes;
    // Decides from the status and the headers alone; a redirect's body is refused, as only its
    // Location counts.
    http.wantBody = [method = request->method](const HttpHead &head) {
        return !isRedirect(head.status) && wantsBody(method, head.status, head.value("content-type"));
    };
    m_pool.request(std::move(http), [this, request, address, jar](const HttpAnswer &answer) {
        // Stored before answered() runs, since a redirect followed there may need the cookies in
        // its very next request.
        for (const QByteArray &setCookie : answer.head.values("set-cookie"))
            jar->setCookiesFromUrl(QNetworkCookie::parseCookies(setCookie), address);
        Hop hop;
        hop.failure = answer.failure;
        if (!answer.failure) {
            hop.status = answer.head.status;
            hop.contentType = answer.head.value("content-type");
            if (isRedirect(hop.status))
                hop.location = QUrl(QString::fromUtf8(answer.head.value("location")));
            hop.retryAfter = answer.head.value("retry-after");
            hop.robotsTag = answer.head.value("x-robots-tag");
            try {
                hop.body = decoded(answer.head.value("content-encoding"), answer.body);
            } catch (const Error &e) {
                // Wiping the hop puts its status back to 0, so that answered() reports a body that
                // cannot be unpacked as a failure and not as an answer.
                hop = {};
                hop.failure = {LoadFailure::Network, 0, e.text()};
            }
        }
        answered(request, hop);
    });
}

void Fetcher::sendThroughManager(const std::shared_ptr<Request> &request)
{
    QNetworkRequest networkRequest(request->result.finalAddress);
    // Accept-Encoding is left unset: Qt then asks for compression and unpacks the body itself,
    // which it does not do once the caller sets that header.
    networkRequest.setRawHeader("User-Agent", UserAgent);
    networkRequest.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply
        = request->method == Method::Head ? m_manager.head(networkRequest) : m_manager.get(networkRequest);
    // The transfer time-out measures only stretches without data, so a server that trickles bytes
    // would never reach it. This timer bounds the whole request, and as a child of the reply it
    // goes away with it.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(remainingMs(*request));
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, method = request->method] {
        // A body that is not HTML, or too large, is not read: its status is enough.
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (method == Method::Get && status >= 200 && status < 300 && !htmlType(type))
            reply->setProperty("skipBody", true);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        // The bytes stay unread in the reply until finishManaged(), so bytesAvailable() is the
        // size of the body so far. The abort still leads to finished(), where "cut" keeps the
        // partial body out of the result.
        if (reply->property("skipBody").toBool() || reply->bytesAvailable() > MaxBodyBytes) {
            reply->setProperty("cut", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, request, reply] { finishManaged(request, reply); });
}

void Fetcher::finishManaged(const std::shared_ptr<Request> &request, QNetworkReply *reply)
{
    reply->deleteLater();
    Hop hop;
    hop.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status decides and not the reply's error: Qt also reports an error for a 404 or for a
    // body cut on purpose, and both are answers.
    if (hop.status == 0) {
        hop.failure = failureOf(reply->error(), reply->errorString());
    } else {
        hop.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        hop.location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        hop.retryAfter = reply->rawHeader("Retry-After");
        hop.robotsTag = reply->rawHeader("X-Robots-Tag");
        if (!reply->property("cut").toBool() && wantsBody(request->method, hop.status, hop.contentType))
            hop.body = reply->readAll();
    }
    answered(request, hop);
}

void Fetcher::answered(const std::shared_ptr<Request> &request, const Hop &hop)
{
    Fetched &result = request->result;
    if (hop.status == 0) {
        result.failure = hop.failure;
    } else {
        result.status = hop.status;
        result.contentType = hop.contentType;
        // A redirect without a usable Location is not followed: it ends the chain and is reported
        // with its own 3xx status.
        if (isRedirect(hop.status) && hop.location.isValid() && !hop.location.isEmpty()) {
            // With a limit of 10 the tenth redirect is still followed and the eleventh fails; the
            // status then returns to 0, the sign of no answer.
            if (++request->hops > MaxRedirects) {
                result.failure = {LoadFailure::TooManyRedirects, MaxRedirects};
                result.status = 0;
            } else {
                // Location may be relative: "next" met at /shop/list leads to /shop/next.
                result.finalAddress = result.finalAddress.resolved(hop.location);
                if (hop.status == 303)
                    request->method = Method::Get;
                send(request);
                return;
            }
        } else {
            result.body = hop.body;
        }
        result.robotsTag = hop.robotsTag;
        if (hop.status == 429 || hop.status == 503) {
            bool ok = false;
            // Only the form in seconds is taken: "120" gives 120, while an HTTP date fails to
            // convert and leaves -1.
            const int seconds = hop.retryAfter.trimmed().toInt(&ok);
            if (ok && seconds >= 0)
                result.retryAfterSeconds = seconds;
        }
    }
    result.ms = request->clock.elapsed();
    request->done(result);
}
