#include "browser/loadfailure.h"

#include <QCoreApplication>

namespace {

// The engine's error codes that users meet most.
enum EngineError {
    Aborted = -3,
    TimedOutError = -7,
    ConnectionClosed = -100,
    ConnectionReset = -101,
    ConnectionRefusedError = -102,
    NameNotResolved = -105,
    ConnectionTimedOut = -118,
    NameResolutionFailed = -137,
    EmptyResponse = -324,
};

QString seconds(int milliseconds)
{
    return QString::number(milliseconds / 1000.0);
}

// The reason in the program's language (English source texts), or in Russian.
QString describe(const LoadFailure &failure, bool english)
{
    const auto text = [english](const char *source, const char *russian) {
        return english ? QCoreApplication::translate("LoadFailure", source) : QString::fromUtf8(russian);
    };
    switch (failure.kind) {
    case LoadFailure::None: return QString();
    case LoadFailure::ConnectionRefused:
        return text(QT_TRANSLATE_NOOP("LoadFailure", "connection refused"), "сервер отклонил соединение");
    case LoadFailure::HostNotFound: return text(QT_TRANSLATE_NOOP("LoadFailure", "host not found"), "сервер не найден");
    case LoadFailure::SecureConnection:
        return text(QT_TRANSLATE_NOOP("LoadFailure", "secure connection failed (TLS)"),
                    "не удалось установить защищённое соединение (TLS)");
    case LoadFailure::ConnectionLost:
        return text(QT_TRANSLATE_NOOP("LoadFailure", "the server closed the connection"), "сервер закрыл соединение");
    case LoadFailure::HttpStatus:
        return text(QT_TRANSLATE_NOOP("LoadFailure", "the server answered with HTTP status %1"),
                    "сервер ответил кодом HTTP %1")
            .arg(failure.number);
    case LoadFailure::TimedOut:
        return failure.number > 0
            ? text(QT_TRANSLATE_NOOP("LoadFailure", "time-out after %1 s"), "страница не загрузилась за %1 с")
                  .arg(seconds(failure.number))
            : text(QT_TRANSLATE_NOOP("LoadFailure", "the server did not answer in time"), "сервер не ответил вовремя");
    case LoadFailure::Network:
        return text(QT_TRANSLATE_NOOP("LoadFailure", "network error: %1"), "ошибка сети: %1").arg(failure.detail);
    case LoadFailure::NotReadable: return failure.detail;
    }
    return QString();
}

} // namespace

LoadFailure LoadFailure::fromEngineError(int code, const QString &name)
{
    switch (code) {
    case Aborted: // replaced by another navigation: that one reports
        return {};
    case ConnectionRefusedError: return {ConnectionRefused};
    case NameNotResolved:
    case NameResolutionFailed: return {HostNotFound};
    case ConnectionClosed:
    case ConnectionReset:
    case EmptyResponse: return {ConnectionLost};
    case TimedOutError:
    case ConnectionTimedOut: return {TimedOut};
    default: break;
    }
    // Certificate errors are -200 to -299; the handshake's own carry SSL in their names.
    if ((code <= -200 && code > -300) || name.contains(QLatin1StringView("SSL")))
        return {SecureConnection};
    // "net::ERR_ADDRESS_UNREACHABLE" reads "address unreachable".
    QString words = name;
    words.remove(QLatin1StringView("net::"));
    words.remove(QLatin1StringView("ERR_"));
    words = words.replace(u'_', u' ').toLower();
    return {Network, code, words.isEmpty() ? QString::number(code) : words};
}

QString LoadFailure::russianReason() const
{
    return describe(*this, false);
}

QString LoadFailure::reason() const
{
    return describe(*this, true);
}
