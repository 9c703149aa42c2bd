#pragma once

#include "net/httpoptions.h"
#include "net/httpreply.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// A blocking HTTP client: a GET waits in a nested event loop until the answer is complete.
// A request that fails, answers with a status of 300 or more, makes no progress for the
// transfer time-out or exceeds the size cap throws Error. Cookies last as long as the client.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    explicit HttpClient(QObject *parent = nullptr);
    explicit HttpClient(const HttpOptions &options, QObject *parent = nullptr);

    const HttpOptions &options() const { return m_options; }
    void setOptions(const HttpOptions &options) { m_options = options; }

    HttpReply get(const QUrl &url) { return get(url, m_options); }
    // The given options stand for this request only, in place of the client's.
    HttpReply get(const QUrl &url, const HttpOptions &options);

private:
    QNetworkAccessManager m_manager;
    HttpOptions m_options;
};
