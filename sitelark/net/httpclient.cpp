#include "net/httpclient.h"

#include "base/error.h"
#include "base/nestedwait.h"
#include "net/httplog.h"

#include <QMetaEnum>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <algorithm>
#include <memory>

namespace {

// The room to set aside for a body: its declared length, within the cap.
qsizetype roomFor(const QNetworkReply &reply, qint64 maxBytes)
{
    constexpr qint64 Unbounded = qint64(64) << 20;
    const qint64 declared = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
    return qsizetype(std::clamp<qint64>(declared, 0, maxBytes > 0 ? maxBytes + 1 : Unbounded));
}

} // namespace

HttpClient::HttpClient(QObject *parent) : HttpClient(HttpOptions(), parent) { }

HttpClient::HttpClient(const HttpOptions &options, QObject *parent) : QObject(parent), m_options(options)
{
    m_manager.setCookieJar(new QNetworkCookieJar(&m_manager));
}

HttpReply HttpClient::get(const QUrl &url, const HttpOptions &options)
{
    // User info may hold a password: the log shows the address without it.
    const QString shown = url.toDisplayString(QUrl::RemoveUserInfo);
    qCDebug(lcHttp).noquote() << "GET" << shown;
    const auto failure = [&shown](const QString &reason, const QString &text) {
        qCDebug(lcHttp).noquote() << "GET" << shown << "failed:" << reason;
        return Error(text);
    };

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", options.userAgent);
    request.setRawHeader("Accept", options.accept);
    if (!options.acceptCharset.isEmpty())
        request.setRawHeader("Accept-Charset", options.acceptCharset);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);

    NestedWait wait(options.stallTimeoutMs, QEventLoop::ExcludeUserInputEvents);
    const std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
    HttpReply answer;
    bool tooLarge = false;
    // Reading as the data comes lets the cap stop the transfer before the rest arrives. The body
    // is read in place, into room for its declared length, so that a large one is not copied
    // piece by piece into ever larger buffers.
    const auto take = [&] {
        if (answer.body.isEmpty())
            answer.body.reserve(roomFor(*reply, options.maxBytes));
        const qsizetype used = answer.body.size();
        const qint64 available = std::max<qint64>(reply->bytesAvailable(), 0);
        answer.body.resize(used + qsizetype(available));
        const qint64 got = reply->read(answer.body.data() + used, available);
        answer.body.truncate(used + qsizetype(std::max<qint64>(got, 0)));
        if (options.maxBytes > 0 && answer.body.size() > options.maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&wait] { wait.restartTimeout(); });
    connect(reply.get(), &QNetworkReply::finished, reply.get(), wait.done());
    const bool finished = wait.exec();
    if (!finished)
        reply->abort();
    else if (!tooLarge)
        take();

    if (tooLarge)
        throw failure(
            QStringLiteral("more than %1 bytes").arg(options.maxBytes),
            QStringLiteral("Response too large (more than %1 bytes): %2").arg(options.maxBytes).arg(url.toString()));
    if (!finished)
        throw failure(QStringLiteral("no progress for %1 ms").arg(options.stallTimeoutMs),
                      QStringLiteral("Read timed out: %1").arg(url.toString()));
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader("Content-Type");
    if (const QNetworkReply::NetworkError error = reply->error(); error != QNetworkReply::NoError) {
        QString reason = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
        if (answer.status != 0)
            reason = QStringLiteral("status %1, %2").arg(answer.status).arg(reason);
        throw failure(reason, reply->errorString());
    }
    if (answer.status >= 300)
        throw failure(QStringLiteral("status %1").arg(answer.status),
                      QStringLiteral("HTTP/1.1 %1: %2").arg(answer.status).arg(url.toString()));
    // A connection that breaks before the declared length can end without an error. (A body the
    // client inflated has another length than the one declared.)
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding");
    if (declared.isValid() && (encoding.isEmpty() || encoding == "identity")
        && answer.body.size() < declared.toLongLong())
        throw failure(QStringLiteral("%1 of %2 bytes").arg(answer.body.size()).arg(declared.toLongLong()),
                      QStringLiteral("Incomplete response (%1 of %2 bytes): %3")
                          .arg(answer.body.size())
                          .arg(declared.toLongLong())
                          .arg(url.toString()));
    qCDebug(lcHttp).noquote() << "GET" << shown << "->" << answer.status << answer.body.size() << "bytes";
    return answer;
}
