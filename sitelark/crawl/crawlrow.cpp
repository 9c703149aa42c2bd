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

bool Row::broken() const
{
    const bool requested = kind == Kind::Page || kind == Kind::Resource || kind == Kind::External;
    return requested && (status == NoStatus || status >= 400);
}

QString anchorText(QStringView text)
{
    constexpr qsizetype MaxLength = 200;
    QString result = text.toString().simplified();
    if (result.size() > MaxLength) {
        qsizetype cut = MaxLength;
        if (result.at(cut - 1).isHighSurrogate())
            --cut;
        result.truncate(cut);
    }
    return result;
}

} // namespace Crawl
