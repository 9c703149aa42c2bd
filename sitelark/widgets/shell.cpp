#include "widgets/shell.h"

#include "base/webaddress.h"

#include <QDesktopServices>

namespace Shell {

namespace {
std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> function;
    return function;
}
} // namespace

void open(const QUrl &url)
{
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setOpener(std::function<void(const QUrl &)> function)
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
