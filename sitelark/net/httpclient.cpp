#include "net/httpclient.h"

#include "base/error.h"

#include <QEventLoop>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

HttpClient::HttpClient(QObject *parent) : QObject(parent)
{
    m_manager.setCookieJar(new QNetworkCookieJar(&m_manager));
}

QByteArray HttpClient::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", userAgent);
    request.setRawHeader("Accept", accept);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                         : QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_manager.get(request);
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(stallTimeoutMs);
    bool timedOut = false;
    connect(&stall, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, &stall, qOverload<>(&QTimer::start));
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    stall.start();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    stall.stop();

    const QByteArray body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString errorText = reply->errorString();
    const auto error = reply->error();
    m_lastContentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    reply->deleteLater();

    if (timedOut)
        throw Error(QStringLiteral("Read timed out: %1").arg(url.toString()));
    if (error != QNetworkReply::NoError)
        throw Error(errorText);
    if (status >= 300)
        throw Error(QStringLiteral("HTTP/1.1 %1: %2").arg(status).arg(url.toString()));
    return body;
}

QString HttpClient::getText(const QUrl &url)
{
    const QByteArray body = get(url);
    static const QRegularExpression charset(QStringLiteral("charset=\"?([^\";]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(QString::fromLatin1(m_lastContentType));
    const QByteArray name = match.hasMatch() ? match.captured(1).trimmed().toLatin1() : QByteArray("UTF-8");
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    return decoder.decode(body);
}
