/*
 * Turns a checked donor page into text: cells() builds the cells of one line, fields() keeps just
 * their texts, and pageLines() passes them with the column names to Crawl::line. The lists in
 * cells() and columnNames() correspond by position only, so a column has to be added, moved or
 * removed in both.
 */
#include "backlinks/resultformat.h"

namespace Backlinks {

using Crawl::Cell;

namespace {

Cell yesNo(bool value)
{
    return {value ? QStringLiteral("yes") : QStringLiteral("no"),
            value ? QStringLiteral("true") : QStringLiteral("false")};
}

// The link may be null, so each use of it is guarded. An unset visible gives an empty text beside
// the literal null, which keeps "not known" apart from "no".
QList<Cell> cells(const DonorPage &page, const Backlink *link)
{
    // Status 0 reads "error" and leaves the second string empty, while 404 gives "404" in both.
    const QString status = page.status == 0 ? QStringLiteral("error") : QString::number(page.status);
    return {{page.donor.page.toString(), {}},
            {status, page.status == 0 ? QString() : status},
            {page.finalAddress, {}},
            {verdictName(verdict(page, link)), {}},
            {link ? link->address : QString(), {}},
            {link ? link->anchor : QString(), {}},
            {link ? relFlags(link->rel) : QString(), {}},
            link && link->visible ? yesNo(*link->visible) : Cell{QString(), QStringLiteral("null")},
            {page.metaRobots, {}},
            {page.xRobotsTag, {}},
            {page.canonical.toString(), {}},
            {page.status == 200 ? (page.robotsTxtForbids ? QStringLiteral("disallowed") : QStringLiteral("allowed"))
                                : QString(),
             {}},
            {page.error, {}}};
}

} // namespace

QStringList columnNames()
{
    return {QStringLiteral("page"),     QStringLiteral("status"),    QStringLiteral("final"),
            QStringLiteral("verdict"),  QStringLiteral("link"),      QStringLiteral("anchor"),
            QStringLiteral("rel"),      QStringLiteral("visible"),   QStringLiteral("meta_robots"),
            QStringLiteral("x_robots"), QStringLiteral("canonical"), QStringLiteral("robots_txt"),
            QStringLiteral("error")};
}

QStringList fields(const DonorPage &page, const Backlink *link)
{
    QStringList texts;
    for (const Cell &cell : cells(page, link))
        texts << cell.text;
    return texts;
}

QByteArray pageLines(const DonorPage &page, Crawl::Format format, bool &allOk)
{
    static const QStringList names = columnNames();
    QByteArray lines;
    const auto add = [&](const Backlink *link) {
        // The flag is only ever lowered, so the caller sets it to true first and may carry it
        // through several pages.
        allOk = allOk && verdict(page, link) == Verdict::Ok;
        lines += Crawl::line(names, cells(page, link), format);
    };
    // A page without links still yields one line, its verdict taken with a null link.
    if (page.links.isEmpty())
        add(nullptr);
    for (const Backlink &link : page.links)
        add(&link);
    return lines;
}

} // namespace Backlinks
