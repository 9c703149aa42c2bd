/*
 * Brings hosts to one comparable form, both when the site is named and for each address tested, so
 * that a plain string comparison decides.
 */
#include "backlinks/acceptorsite.h"

namespace {

QString withoutWww(QString host)
{
    host = host.toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

} // namespace

std::optional<AcceptorSite> AcceptorSite::named(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QUrl url = trimmed.contains(QLatin1String("://")) ? QUrl(trimmed) : QUrl(QStringLiteral("http://") + trimmed);
    const QString host = withoutWww(url.host());
    if (!url.isValid() || host.isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return std::nullopt;
    return AcceptorSite(host);
}

bool AcceptorSite::contains(const QUrl &address) const
{
    return (address.scheme() == u"http" || address.scheme() == u"https") && withoutWww(address.host()) == m_host;
}
