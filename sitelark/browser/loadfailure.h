#pragma once

#include <QString>

// Why a page did not load (or could not be read), told in words: Russian, as the windows show it;
// the command line takes English from the library's catalogue.
struct LoadFailure
{
    enum Kind {
        None,
        ConnectionRefused,
        HostNotFound,
        SecureConnection, // TLS handshake or certificate
        ConnectionLost,   // closed, reset or an empty answer
        HttpStatus,       // number: the status, 400 or above
        TimedOut,         // number: the time-out in milliseconds; 0: the engine's own
        Network,          // detail: the engine's name of the error, in words
        NotReadable,      // detail: why the loaded document gave no links
        TooManyRedirects, // number: the most redirects followed
    };

    LoadFailure() = default;
    LoadFailure(Kind kind, int number = 0, const QString &detail = QString())
        : kind(kind), number(number), detail(detail)
    { }

    Kind kind = None;
    int number = 0;
    QString detail;

    explicit operator bool() const { return kind != None; }
    friend bool operator==(const LoadFailure &, const LoadFailure &) = default;

    // The failure of an engine error: its code and its short name (e.g. "net::ERR_NAME_NOT_RESOLVED").
    static LoadFailure fromEngineError(int code, const QString &name);

    QString reason() const;
};
