#include "updateanswer.h"

#include <QRegularExpression>

QString firstLine(const QString &body)
{
    const qsizetype end = body.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? body : body.left(end);
}

namespace {
// Addresses from outside are opened only when they are absolute web addresses.
QUrl webAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    return {};
}
} // namespace

UpdateAnswer readUpdateAnswer(const QString &line)
{
    if (line.contains(QLatin1String("NoNewVersion!")))
        return {UpdateKind::NoUpdate, {}};
    if (line.contains(QLatin1String("<br>1")))
        return {UpdateKind::Automatic, {}};
    const qsizetype bracket = line.indexOf(u'<');
    return {UpdateKind::Manual, bracket < 0 ? QUrl() : webAddress(line.left(bracket))};
}
