#pragma once

#include <QByteArray>
#include <QtGlobal>

// How the HTTP client makes a request: set per client, and replaceable for one request.
struct HttpOptions
{
    QByteArray userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    QByteArray accept = "text/html, */*";
    QByteArray acceptCharset;    // the Accept-Charset header; none when empty
    bool followRedirects = true; // when off, a 3xx answer is a failed request
    int stallTimeoutMs = 30000;  // the transfer fails after this long without progress; negative: never
    int deadlineMs = 600000;     // the request fails after this long in all, however it goes on; negative: never
    qint64 maxBytes = 0;         // a longer body fails the request as soon as it is exceeded; 0: no cap
};
