/*
 * Cuts the first line off a response body and sorts it by ordered substring tests, where the first
 * match wins.
 */
#include "updateanswer.h"

#include "base/webaddress.h"

#include <QRegularExpression>

QString firstLine(const QString &body)
{
    const qsizetype end = body.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? body : body.left(end);
}

UpdateAnswer readUpdateAnswer(const QString &line)
{
    if (line.contains(QLatin1String("NoNewVersion!")))
        return {UpdateKind::NoUpdate, {}};
    if (line.contains(QLatin1String("<br>1")))
        return {UpdateKind::Automatic, {}};
    // Without a "<" the page stays an invalid QUrl, so the line ends as NoUpdate like text that is
    // no address.
    const qsizetype bracket = line.indexOf(u'<');
    const QUrl page = bracket < 0 ? QUrl() : WebAddress::parse(line.left(bracket));
    if (!page.isValid())
        return {UpdateKind::NoUpdate, {}};
    return {UpdateKind::Manual, page};
}
