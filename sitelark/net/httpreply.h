#pragma once

#include <QByteArray>
#include <QString>

// A complete answer of the HTTP client.
struct HttpReply
{
    int status = 0;
    QByteArray contentType; // the Content-Type header as the server sent it
    QByteArray body;

    // The body decoded by the content type's charset (quoted or not, any letter case);
    // UTF-8 when there is none or it is unknown.
    QString text() const;
};
