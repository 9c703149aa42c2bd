// The site crawl's readers of outside input on arbitrary bytes: robots.txt, HTML pages, and the
// result lines written from what they give. No crash, no hang, and these invariants:
// robots.txt is always allowed; an HTML page gives absolute addresses; a CSV line reads back into
// its fields; a JSON line parses and keeps its texts.
#include "crawl/htmllinks.h"
#include "crawl/robotsrules.h"
#include "crawl/rowformat.h"
#include "fuzzcheck.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// RFC 4180 fields of one line, read the simple way.
QStringList readCsv(const QString &line)
{
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                fields.last() += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                fields.last() += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

void robots(const QByteArray &text)
{
    const RobotsRules rules = RobotsRules::parse(text, "Sitelark");
    FUZZ_CHECK(rules.allows("/robots.txt"));
    // Every line of the input as a path: no crash, and the answer does not depend on the call.
    for (const QByteArray &line : text.split('\n').mid(0, 64))
        FUZZ_CHECK(rules.allows(line) == rules.allows(line));
}

void page(const QByteArray &html)
{
    const QUrl base(QStringLiteral("http://site.ru/dir/page.html"));
    for (const Crawl::FoundLink &link : Crawl::htmlLinks(Crawl::htmlAsUtf8(html, {}), base)) {
        FUZZ_CHECK(link.address.isEmpty() || !link.address.isRelative());
        Crawl::Row row;
        row.address = link.address.toString();
        row.anchor = Crawl::anchorText(link.anchor);
        row.kind = link.pageLink ? Crawl::Kind::Page : Crawl::Kind::Resource;
        row.foundOn = base.toString();
        FUZZ_CHECK(row.anchor.size() <= 200);

        QString csv = QString::fromUtf8(Crawl::rowLine(row, Crawl::Format::Csv));
        FUZZ_CHECK(csv.endsWith(QStringLiteral("\r\n")));
        csv.chop(2);
        // What UTF-8 can carry: lone surrogates come back as replacement characters.
        QStringList expected = Crawl::fields(row);
        for (QString &field : expected)
            field = QString::fromUtf8(field.toUtf8());
        FUZZ_CHECK(readCsv(csv) == expected);

        const QByteArray json = Crawl::rowLine(row, Crawl::Format::Jsonl);
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
        FUZZ_CHECK(error.error == QJsonParseError::NoError);
        FUZZ_CHECK(object.value(QStringLiteral("anchor")).toString() == QString::fromUtf8(row.anchor.toUtf8()));
        FUZZ_CHECK(Crawl::rowLine(row, Crawl::Format::Tsv).count('\t') == 9);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = fuzzBytes(data + 1, size - 1);
    if (data[0] & 1)
        robots(input);
    else
        page(input);
    return 0;
}
