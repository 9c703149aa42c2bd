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

} // namespace WebAddress
