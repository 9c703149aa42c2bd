/*
 * Writes crawl rows, or cells under names the caller gives, as CSV, TSV or JSON lines in UTF-8. A
 * row becomes texts in fields, then cells in rowLine, which adds bare JSON values where a string
 * would be wrong, and line puts the cells into the chosen format. The names and the fields are
 * paired by position alone, so columnNames and fields must keep the same order.
 */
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

QString jsonLine(const QStringList &names, const QList<Cell> &cells)
{
    QStringList members;
    // Stops at the shorter of the two lists, so a name without a cell is left out of the object.
    for (qsizetype i = 0; i < names.size() && i < cells.size(); ++i)
        members << jsonString(names[i]) + u':' + (cells[i].json.isEmpty() ? jsonString(cells[i].text) : cells[i].json);
    return u'{' + members.join(u',') + u'}';
}

// Takes its own copy to change. Tab-separated text has no quoting here, so a tab or line break
// inside a field becomes a space; otherwise it would split the row.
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
    // A new column needs its place both here and in columnNames, at the same position.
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
        // The field a"b is written as "a""b"; one without special characters stays bare.
        quoted << (quote ? u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"' : text);
    }
    return quoted.join(separator);
}

QByteArray headerLine(const QStringList &names, Format format)
{
    switch (format) {
    case Format::Csv: return (delimitedLine(names, u',') + QStringLiteral("\r\n")).toUtf8();
    case Format::Tsv: return (tabLine(names) + u'\n').toUtf8();
    // Each JSON object carries its own names, so there is no header to write.
    case Format::Jsonl: break;
    }
    return {};
}

QByteArray line(const QStringList &names, const QList<Cell> &cells, Format format)
{
    if (format == Format::Jsonl)
        return (jsonLine(names, cells) + u'\n').toUtf8();
    QStringList texts;
    texts.reserve(cells.size());
    for (const Cell &cell : cells)
        texts << cell.text;
    return format == Format::Csv ? (delimitedLine(texts, u',') + QStringLiteral("\r\n")).toUtf8()
                                 : (tabLine(texts) + u'\n').toUtf8();
}

QByteArray headerLine(Format format)
{
    return headerLine(columnNames(), format);
}

QByteArray rowLine(const Row &row, Format format)
{
    static const QStringList names = columnNames();
    const QStringList texts = fields(row);
    QList<Cell> cells;
    cells.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        Cell cell{texts[i], {}};
        // Empty text means the address was not requested and gives null. An answered request gives
        // its bare number, such as 404. With NoStatus the JSON value stays empty, which makes
        // jsonLine write the text "error" as a quoted string.
        if (names[i] == u"status")
            cell.json = texts[i].isEmpty() ? QStringLiteral("null") : row.status != NoStatus ? texts[i] : QString();
        else if (names[i] == u"depth" || names[i] == u"ms")
            cell.json = texts[i];
        else if (names[i] == u"nofollow")
            cell.json = row.nofollow ? QStringLiteral("true") : QStringLiteral("false");
        cells << cell;
    }
    return line(names, cells, format);
}

} // namespace Crawl
