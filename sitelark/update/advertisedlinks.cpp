/*
 * Turns the text of a links page into records of position, caption and address, and writes a
 * record as an HTML link. Parsing eats a view of the line from the front, one field at a time. It
 * stops at the end of the text, at MaxLinks records or at the first bad number, and the records
 * finished before that stay in the result.
 */
#include "update/advertisedlinks.h"

#include "base/convert.h"
#include "base/urlcodec.h"

#include <optional>

namespace {

// The text before the mark, removed from rest together with the mark; empty, removing nothing,
// when there is no mark.
QStringView cut(QStringView &rest, QChar mark)
{
    const qsizetype at = rest.indexOf(mark);
    if (at < 0)
        return {};
    const QStringView field = rest.first(at);
    rest = rest.sliced(at + 1);
    return field;
}

std::optional<quint16> position(QStringView field, QString &error)
{
    const std::optional<int> value = parseInteger(field);
    if (!value) {
        error = QStringLiteral("'%1' is not a valid integer value").arg(field);
        return std::nullopt;
    }
    // The cast wraps modulo 65536: 65537 becomes 1 and -1 becomes 65535.
    return quint16(*value);
}

} // namespace

QString AdvertisedLink::labelText() const
{
    // Escaping also turns double quotes into entities, so a quote in the address cannot end the
    // href value early.
    return QStringLiteral("<a href=\"") + address.toHtmlEscaped() + QStringLiteral("\">") + caption.toHtmlEscaped()
        + QStringLiteral("</a>");
}

namespace AdvertisedLinks {

QStringView firstLine(QStringView body)
{
    qsizetype end = 0;
    while (end < body.size() && body[end] != u'\r' && body[end] != u'\n')
        ++end;
    return body.first(end);
}

AdvertisedLinkRecords parse(QStringView line)
{
    AdvertisedLinkRecords records;
    QStringView rest = line;
    while (!rest.isEmpty() && records.links.size() < MaxLinks) {
        AdvertisedLink link;
        // For "10;20;A+B;page\" the four cuts take "10", "20", "A+B" and "page" in turn and leave
        // rest empty; the caption decodes to "A B".
        const std::optional<quint16> left = position(cut(rest, u';'), records.error);
        if (!left)
            break;
        const std::optional<quint16> top = position(cut(rest, u';'), records.error);
        if (!top)
            break;
        link.left = *left;
        link.top = *top;
        link.caption = QString::fromUtf8(UrlDecode(cut(rest, u';').toUtf8()));
        link.address = cut(rest, u'\\').toString();
        records.links.append(link);
    }
    return records;
}

} // namespace AdvertisedLinks
