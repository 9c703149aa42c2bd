#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// A blocking HTTP client: a GET waits in a nested event loop until the answer is complete.
// A request that fails, answers with an error status, or makes no progress for the transfer
// time-out throws Error.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    explicit HttpClient(QObject *parent = nullptr);

    QByteArray userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    QByteArray accept = "text/html, */*";
    bool followRedirects = true; // when off, a 3xx answer is a failed request
    int stallTimeoutMs = 30000;

    QByteArray get(const QUrl &url);
    QString getText(const QUrl &url); // decoded as the answer's charset says, UTF-8 otherwise

private:
    QNetworkAccessManager m_manager;
    QByteArray m_lastContentType;
};
