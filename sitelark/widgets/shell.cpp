/*
 * Passes addresses to one replaceable function, or to QDesktopServices while that function is
 * empty. The opener is shared by the whole process, so a replacement stays until it is reset.
 */
#include "widgets/shell.h"

#include "base/webaddress.h"

#include <QDesktopServices>

namespace Shell {

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> function;
    return function;
}
} // namespace

bool open(const QUrl &url)
{
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

void setOpener(std::function<void(const QUrl &)> function)
{
    // Wrapped in the lambda below, an empty function would look set and throw when called.
    if (!function)
        return setOpenerWithResult({});
    setOpenerWithResult([function = std::move(function)](const QUrl &url) {
        function(url);
        return true;
    });
}

void setOpenerWithResult(std::function<bool(const QUrl &)> function)
{
    opener() = std::move(function);
}

bool isWebAddress(const QString &address)
{
    return WebAddress::isWebAddress(address.trimmed());
}

bool openWebAddress(const QString &address)
{
    if (!isWebAddress(address))
        return false;
    open(QUrl(address.trimmed()));
    return true;
}

} // namespace Shell
