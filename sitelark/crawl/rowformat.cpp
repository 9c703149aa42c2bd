#include "crawl/rowformat.h"

namespace Crawl {

namespace {

QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += u"\\\""; break;
        case '\\': out += u"\\\\"; break;
        case '\n': out += u"\\n"; break;
        case '\r': out += u"\\r"; break;
        case '\t': out += u"\\t"; break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString jsonLine(const Row &row)
{
    const QStringList names = columnNames();
    const QStringList texts = fields(row);
    QStringList members;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString value;
        if (names[i] == u"status" && texts[i].isEmpty())
            value = QStringLiteral("null");
        else if (names[i] == u"depth" || names[i] == u"ms" || (names[i] == u"status" && row.status != NoStatus))
            value = texts[i];
        else if (names[i] == u"nofollow")
            value = row.nofollow ? QStringLiteral("true") : QStringLiteral("false");
        else
            value = jsonString(texts[i]);
        members << jsonString(names[i]) + u':' + value;
    }
    return u'{' + members.join(u',') + u'}';
}

QString tabLine(QStringList texts)
{
    for (QString &text : texts) {
        for (QChar &c : text) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        }
    }
    return texts.join(u'\t');
}

} // namespace

std::optional<Format> formatNamed(QStringView name)
{
    if (name == u"csv")
        return Format::Csv;
    if (name == u"tsv")
        return Format::Tsv;
    if (name == u"jsonl")
        return Format::Jsonl;
    return std::nullopt;
}

QStringList columnNames()
{
    return {QStringLiteral("address"),  QStringLiteral("status"),   QStringLiteral("kind"),
            QStringLiteral("depth"),    QStringLiteral("found_on"), QStringLiteral("anchor"),
            QStringLiteral("nofollow"), QStringLiteral("redirect"), QStringLiteral("error"),
            QStringLiteral("ms")};
}

QStringList fields(const Row &row)
{
    return {row.address,
            !isRequested(row.kind)       ? QString()
                : row.status == NoStatus ? QStringLiteral("error")
                                         : QString::number(row.status),
            kindName(row.kind),
            QString::number(row.depth),
            row.foundOn,
            row.anchor,
            row.nofollow ? QStringLiteral("yes") : QStringLiteral("no"),
            row.redirect,
            row.error,
            QString::number(row.ms)};
}

QString delimitedLine(const QStringList &texts, QChar separator)
{
    QStringList quoted;
    quoted.reserve(texts.size());
    for (const QString &text : texts) {
        const bool quote
            = text.contains(separator) || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
        quoted << (quote ? u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"' : text);
    }
    return quoted.join(separator);
}

QByteArray headerLine(Format format)
{
    switch (format) {
    case Format::Csv: return (delimitedLine(columnNames(), u',') + QStringLiteral("\r\n")).toUtf8();
    case Format::Tsv: return (tabLine(columnNames()) + u'\n').toUtf8();
    case Format::Jsonl: break;
    }
    return {};
}

QByteArray rowLine(const Row &row, Format format)
{
    switch (format) {
    case Format::Csv: return (delimitedLine(fields(row), u',') + QStringLiteral("\r\n")).toUtf8();
    case Format::Tsv: return (tabLine(fields(row)) + u'\n').toUtf8();
    case Format::Jsonl: return (jsonLine(row) + u'\n').toUtf8();
    }
    return {};
}

} // namespace Crawl
