#include "net/httpclient.h"

#include "base/error.h"
#include "base/nestedwait.h"
#include "net/contentdecoder.h"
#include "net/httplog.h"

#include <QMetaEnum>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTimer>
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
    // Named here, the codings reach the client as sent, and it inflates them itself: only so is a
    // compressed body that was cut short found.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);

    NestedWait wait(options.stallTimeoutMs, QEventLoop::ExcludeUserInputEvents);
    QTimer deadline;
    deadline.setSingleShot(true);
    const std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
    HttpReply answer;
    std::unique_ptr<ContentDecoder> decoder; // once the headers have come
    qint64 received = 0;                     // as sent, before inflating
    bool tooLarge = false;
    bool late = false;
    QString damaged;
    // Reading as the data comes lets the cap stop the transfer before the rest arrives. A body
    // without coding is read in place, into room for its declared length, so that a large one is
    // not copied piece by piece into ever larger buffers.
    const auto take = [&] {
        if (tooLarge || !damaged.isEmpty())
            return;
        try {
            if (!decoder)
                decoder = std::make_unique<ContentDecoder>(reply->rawHeader("Content-Encoding"));
            if (decoder->isIdentity()) {
                if (answer.body.isEmpty())
                    answer.body.reserve(roomFor(*reply, options.maxBytes));
                const qsizetype used = answer.body.size();
                const qint64 available = std::max<qint64>(reply->bytesAvailable(), 0);
                answer.body.resize(used + qsizetype(available));
                const qint64 got = reply->read(answer.body.data() + used, available);
                answer.body.truncate(used + qsizetype(std::max<qint64>(got, 0)));
                received = answer.body.size();
            } else {
                const QByteArray piece = reply->readAll();
                received += piece.size();
                decoder->decode(piece, answer.body, options.maxBytes);
            }
        } catch (const Error &error) {
            damaged = error.text();
            reply->abort();
            return;
        }
        if (options.maxBytes > 0 && answer.body.size() > options.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    };
    connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&wait] { wait.restartTimeout(); });
    connect(reply.get(), &QNetworkReply::finished, reply.get(), wait.done());
    connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        late = true;
        reply->abort();
    });
    if (options.deadlineMs >= 0)
        deadline.start(options.deadlineMs);
    const bool finished = wait.exec();
    deadline.stop();
    if (!finished)
        reply->abort();
    else if (!late)
        take();

    if (tooLarge)
        throw failure(
            QStringLiteral("more than %1 bytes").arg(options.maxBytes),
            QStringLiteral("Response too large (more than %1 bytes): %2").arg(options.maxBytes).arg(url.toString()));
    if (!finished)
        throw failure(QStringLiteral("no progress for %1 ms").arg(options.stallTimeoutMs),
                      QStringLiteral("Read timed out: %1").arg(url.toString()));
    if (late)
        throw failure(QStringLiteral("not complete after %1 ms").arg(options.deadlineMs),
                      QStringLiteral("Request timed out (more than %1 ms in all): %2")
                          .arg(options.deadlineMs)
                          .arg(url.toString()));
    if (!damaged.isEmpty())
        throw failure(damaged, QStringLiteral("%1: %2").arg(damaged, url.toString()));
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
    // A connection that breaks before the declared length, or before the end of a compressed
    // stream, can end without an error.
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && received < declared.toLongLong())
        throw failure(QStringLiteral("%1 of %2 bytes").arg(received).arg(declared.toLongLong()),
                      QStringLiteral("Incomplete response (%1 of %2 bytes): %3")
                          .arg(received)
                          .arg(declared.toLongLong())
                          .arg(url.toString()));
    if (decoder && !decoder->isComplete())
        throw failure(QStringLiteral("compressed stream cut short"),
                      QStringLiteral("Incomplete response (the compressed data ends early): %1").arg(url.toString()));
    qCDebug(lcHttp).noquote() << "GET" << shown << "->" << answer.status << answer.body.size() << "bytes";
    return answer;
}
