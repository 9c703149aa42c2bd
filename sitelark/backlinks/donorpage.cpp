/*
 * Judges a donor page from facts gathered earlier, without any fetching. verdict() tests them in a
 * fixed order, using helpers that join the robots directives of meta and header, compare addresses
 * by a loose key and pick out the telling rel words.
 */
#include "backlinks/donorpage.h"

#include "backlinks/acceptorsite.h"
#include "crawl/htmllinks.h"

#include <QRegularExpression>

namespace Backlinks {

namespace {

// The words of robots directives ("noindex, nofollow", "googlebot: noindex"), in lower case.
QStringList directives(const QString &text)
{
    // The colon separates too, so "googlebot: noindex" yields "googlebot" and "noindex", and a
    // directive meant for one crawler counts like a general one.
    static const QRegularExpression separators(QStringLiteral("[\\s,:;]+"));
    return text.toLower().split(separators, Qt::SkipEmptyParts);
}

bool says(const DonorPage &page, QLatin1StringView word)
{
    // The comma keeps the last word of the meta and the first of the header apart.
    const QStringList words = directives(page.metaRobots + u',' + page.xRobotsTag);
    return words.contains(word) || words.contains(QLatin1StringView("none"));
}

// The address as it names a page: no fragment, "/" for an empty path, the host's case and "www."
// and the scheme left aside.
QString pageKey(const QUrl &address)
{
    const QUrl url = address.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    QString host = url.host().toLower();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    const int port = url.port();
    if (port != -1 && port != 80 && port != 443)
        host += u':' + QString::number(port);
    const QString path = url.path(QUrl::FullyEncoded);
    return host + (path.isEmpty() ? QStringLiteral("/") : path)
        + (url.hasQuery() ? u'?' + url.query(QUrl::FullyEncoded) : QString());
}

bool isAnotherPage(const DonorPage &page)
{
    if (page.canonical.isEmpty())
        return false;
    // The canonical address is compared with the page redirects led to, so a redirected donor
    // whose target names itself is not taken for another page.
    const QUrl shown = page.finalAddress.isEmpty() ? page.donor.page : QUrl(page.finalAddress);
    return pageKey(page.canonical) != pageKey(shown);
}

} // namespace

QString verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok: return QStringLiteral("ok");
    case Verdict::Nofollow: return QStringLiteral("nofollow");
    case Verdict::Hidden: return QStringLiteral("hidden");
    case Verdict::Noindex: return QStringLiteral("noindex");
    case Verdict::Missing: return QStringLiteral("missing");
    case Verdict::WrongTarget: return QStringLiteral("wrong-target");
    case Verdict::PageError: return QStringLiteral("page-error");
    }
    return {};
}

QString relFlags(const QString &rel)
{
    QStringList flags;
    for (const char *word : {"nofollow", "sponsored", "ugc"}) {
        if (Crawl::relNames(rel, QString::fromLatin1(word)))
            flags << QLatin1StringView(word);
    }
    return flags.join(u' ');
}

Verdict verdict(const DonorPage &page, const Backlink *link)
{
    if (page.status != 200)
        return Verdict::PageError;
    // This comes before the page-wide tests, so a page without a link is Missing even when it is
    // also noindex.
    if (!link)
        return Verdict::Missing;
    if (!page.donor.expected.isEmpty() && pageKey(QUrl(link->address)) != pageKey(page.donor.expected))
        return Verdict::WrongTarget;
    if (says(page, QLatin1StringView("noindex")) || isAnotherPage(page) || page.robotsTxtForbids)
        return Verdict::Noindex;
    // An unset optional does not equal false, so a link whose visibility is unknown passes on to
    // the nofollow test.
    if (link->visible == false)
        return Verdict::Hidden;
    if (!relFlags(link->rel).isEmpty() || says(page, QLatin1StringView("nofollow")))
        return Verdict::Nofollow;
    return Verdict::Ok;
}

} // namespace Backlinks
