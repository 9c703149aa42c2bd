#pragma once

#include <QString>
#include <QUrl>

// Addresses that come from outside (pages, lists, servers) go to the desktop only when they are
// absolute web addresses.
namespace WebAddress {

// The address when it is an absolute http or https address with a host; otherwise an invalid URL.
QUrl parse(const QString &text);
inline bool isWebAddress(const QString &text)
{
    return parse(text).isValid();
}

// Where the authority (user, host and port) of an address begins: right after a scheme and "://"
// at its start; -1 when it does not begin so ("site.ru/go?to=http://x" names no scheme).
qsizetype authorityStart(QStringView address);
// The length of the authority that begins at start: up to the first "/", "?" or "#".
qsizetype authorityLength(QStringView address, qsizetype start);

// The address as a browser's address bar shows it: percent-escapes of UTF-8 that stand for
// printable non-ASCII characters as those characters, internationalised host names in Unicode.
// Escapes of ASCII, of invalid UTF-8 and of invisible characters stay as they are; a text without
// "%" or "xn--" comes back unchanged.
QString readable(const QString &address);

} // namespace WebAddress
