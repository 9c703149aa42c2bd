/*
 * Decides whether addresses belong to one site by reducing each to a host key and a port key and
 * comparing those. The constructor stores the keys of the start address, and contains tests others
 * against them; the static functions need no start address.
 */
#include "crawl/sitescope.h"

namespace {

// The host in lower case and its ASCII form.
QString hostKey(const QUrl &address)
{
    return QString::fromLatin1(QUrl::toAce(address.host())).toLower();
}

// The port, with either scheme's default as 0.
int portKey(const QUrl &address)
{
    const int port = address.port();
    const bool https = address.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    // http without a port, http on 80 and https on 443 all give 0, while 8080 stays 8080.
    return port == -1 || port == (https ? 443 : 80) ? 0 : port;
}

QString withoutWww(const QString &host)
{
    return host.startsWith(u"www.") ? host.sliced(4) : host;
}

} // namespace

SiteScope::SiteScope(const QUrl &start) : m_host(hostKey(start)), m_port(portKey(start)) { }

QString SiteScope::siteKey(const QUrl &address)
{
    return hostKey(address) + u':' + QString::number(portKey(address));
}

bool SiteScope::isWeb(const QUrl &address)
{
    const QString scheme = address.scheme();
    return scheme.compare(u"http", Qt::CaseInsensitive) == 0 || scheme.compare(u"https", Qt::CaseInsensitive) == 0;
}

QUrl SiteScope::startAddress(const QString &typed)
{
    const QUrl address = QUrl::fromUserInput(typed.trimmed());
    return isWeb(address) && !address.host().isEmpty() ? address : QUrl();
}

QUrl SiteScope::requested(const QUrl &address)
{
    QUrl requested = address.adjusted(QUrl::RemoveFragment);
    if (isWeb(requested) && requested.path().isEmpty())
        requested.setPath(QStringLiteral("/"));
    return requested;
}

bool SiteScope::contains(const QUrl &address) const
{
    // A start address without a host contains nothing, rather than matching other addresses
    // without one.
    return isWeb(address) && !m_host.isEmpty() && hostKey(address) == m_host && portKey(address) == m_port;
}

bool SiteScope::isSameSiteRedirect(const QUrl &from, const QUrl &to)
{
    // Only the port keys are compared, so a change of scheme passes on default ports, but a move
    // from 8080 to a default port does not.
    if (!isWeb(from) || !isWeb(to) || portKey(from) != portKey(to))
        return false;
    const QString a = hostKey(from), b = hostKey(to);
    return !a.isEmpty() && withoutWww(a) == withoutWww(b);
}
