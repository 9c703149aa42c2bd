#pragma once

#include <QString>
#include <QUrl>

// Which addresses belong to the site a crawl starts on: the start address's host and port, over
// http or https alike (a scheme's default port counts as the other scheme's default).
class SiteScope
{
public:
    explicit SiteScope(const QUrl &start);

    // http or https, in any letter case.
    static bool isWeb(const QUrl &address);
    // The start address as the user typed it ("site.ru" is taken for http://site.ru); an invalid
    // address when it is not an http or https address with a host.
    static QUrl startAddress(const QString &typed);
    // The address as the crawl requests and stores it: without its fragment, and with "/" for the
    // path of a web address that has none.
    static QUrl requested(const QUrl &address);

    // The host (lower case, ASCII form) and port of an address, a scheme's default port counting
    // as the other's: equal for the addresses of one site.
    static QString siteKey(const QUrl &address);

    // A web address of the start address's host (letter case and IDN spelling aside) and port.
    bool contains(const QUrl &address) const;
    // Whether a redirect of the start page may be followed as the same site: the same host over the
    // other scheme, or the host with or without "www.".
    static bool isSameSiteRedirect(const QUrl &from, const QUrl &to);

private:
    QString m_host;
    int m_port;
};
