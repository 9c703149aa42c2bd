/*
 * Sorts the engine's numeric load errors into a few kinds and words each kind for the user.
 * fromEngineError fills in the kind and, for errors it does not single out, the code and a
 * readable name; reason() later turns these into a sentence. Translation thus happens when the
 * text is asked for, not when the failure is recorded.
 */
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

// The division by a double keeps fractions: 1500 gives "1.5" and 60000 gives "60".
QString seconds(int milliseconds)
{
    return QString::number(milliseconds / 1000.0);
}

// Russian in the source; a catalogue may give the text in another language.
QString text(const char *russian)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks; a text without a translation
    // comes back as the Russian source.
    return QCoreApplication::translate("LoadFailure", russian);
}

} // namespace

QString LoadFailure::reason() const
{
    switch (kind) {
    case None: return QString();
    case ConnectionRefused: return text(QT_TRANSLATE_NOOP("LoadFailure", "сервер отклонил соединение"));
    case HostNotFound: return text(QT_TRANSLATE_NOOP("LoadFailure", "сервер не найден"));
    case SecureConnection:
        return text(QT_TRANSLATE_NOOP("LoadFailure", "не удалось установить защищённое соединение (TLS)"));
    case ConnectionLost: return text(QT_TRANSLATE_NOOP("LoadFailure", "сервер закрыл соединение"));
    case HttpStatus: return text(QT_TRANSLATE_NOOP("LoadFailure", "сервер ответил кодом HTTP %1")).arg(number);
    case TimedOut:
        // fromEngineError leaves number at 0 for the engine's own time-out, so no length can be
        // named then.
        return number > 0
            ? text(QT_TRANSLATE_NOOP("LoadFailure", "страница не загрузилась за %1 с")).arg(seconds(number))
            : text(QT_TRANSLATE_NOOP("LoadFailure", "сервер не ответил вовремя"));
    case Network: return text(QT_TRANSLATE_NOOP("LoadFailure", "ошибка сети: %1")).arg(detail);
    case NotReadable: return detail;
    case TooManyRedirects:
        return text(QT_TRANSLATE_NOOP("LoadFailure", "слишком много перенаправлений (больше %1)")).arg(number);
    }
    // Reached only with a kind outside the enumeration; without a default case the compiler can
    // warn of a kind left out.
    return QString();
}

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
    // A name that is empty once stripped would end the sentence after its colon, so the code
    // stands in as digits.
    return {Network, code, words.isEmpty() ? QString::number(code) : words};
}
