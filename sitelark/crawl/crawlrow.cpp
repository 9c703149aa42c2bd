/*
 * Names the kinds of crawl rows, tells which of them are requested and which rows count as broken,
 * and shortens link texts.
 */
#include "crawl/crawlrow.h"

namespace Crawl {

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Page: return QStringLiteral("page");
    case Kind::Resource: return QStringLiteral("resource");
    case Kind::External: return QStringLiteral("external");
    case Kind::Other: return QStringLiteral("other");
    case Kind::Robots: return QStringLiteral("robots");
    case Kind::Skipped: return QStringLiteral("skipped");
    }
    return {};
}

bool isRequested(Kind kind)
{
    return kind == Kind::Page || kind == Kind::Resource || kind == Kind::External;
}

bool Row::broken() const
{
    // Rows that are not requested keep NoStatus, so without the test of the kind a mailto link
    // would count as broken.
    return isRequested(kind) && (status == NoStatus || status >= 400);
}

QString anchorText(QStringView text)
{
    constexpr qsizetype MaxLength = 200;
    QString result = text.toString().simplified();
    if (result.size() > MaxLength) {
        qsizetype cut = MaxLength;
        // A pair at positions 199 and 200 would be split by a cut at 200, so the cut moves to 199.
        if (result.at(cut - 1).isHighSurrogate())
            --cut;
        result.truncate(cut);
    }
    return result;
}

} // namespace Crawl
