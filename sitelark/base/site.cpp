/*
 * Each call looks its address up afresh, the environment first and the built-in value second, and
 * page addresses are joined onto the trimmed site address.
 */
#include "base/site.h"

namespace Site {

namespace {
QString setting(const char *name, const char *builtIn)
{
    // A variable that is set but empty still wins, so the site can be switched off at run time.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString::fromUtf8(builtIn);
}

QString page(const char *relative)
{
    const QString site = siteUrl();
    return site.isEmpty() ? QString() : site + QLatin1String(relative);
}
} // namespace

QString siteUrl()
{
    QString url = setting("SITELARK_SITE_URL", SITELARK_SITE_URL);
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString searchStartUrl()
{
    return setting("SITELARK_SEARCH_START_URL", SITELARK_SEARCH_START_URL);
}

QString homePage()
{
    return page("/");
}

QString orderingPage()
{
    return page("/order.html");
}

} // namespace Site
