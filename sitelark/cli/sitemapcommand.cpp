#include "base/error.h"
#include "base/linkentry.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "tools/sitemapdownload.h"
#include "tools/sitemapscan.h"

#include <QUrl>

namespace Cli {

namespace {

// An address when it names a scheme ("http://..."), a file otherwise.
QByteArray sitemapBytes(const QString &source)
{
    try {
        if (source.contains(QLatin1String("://")))
            return SitemapDownload::fetch(QUrl(source));
        return SitemapDownload::readFile(source);
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1: %2").arg(source, e.text()));
    }
}

} // namespace

Command sitemapCommand()
{
    static const QCommandLineOption mask(QStringLiteral("mask"),
                                         QStringLiteral("Keep only the addresses that contain the text."),
                                         QStringLiteral("TEXT"));
    return {QStringLiteral("sitemap"),
            QStringLiteral("Lists the <loc> addresses of a sitemap (an address or a file; gzip is inflated)."), false,
            [](QCommandLineParser &parser) {
                parser.addPositionalArgument(QStringLiteral("SOURCE"),
                                             QStringLiteral("The sitemap's http or https address, or a file."),
                                             QStringLiteral("URL|FILE"));
                parser.addOption(mask);
            },
            [](const QCommandLineParser &parser) -> Run {
                const QString source = positionalArguments(parser, {QStringLiteral("URL|FILE")}).constFirst();
                const bool masked = parser.isSet(mask);
                const QString text = parser.value(mask);
                return [source, masked, text] {
                    const QByteArray bytes = sitemapBytes(source);
                    // Written as found, so that no list of the entries is held.
                    Output::LineWriter out;
                    SitemapScan::forEachEntry(bytes, [&](QString &&entry) {
                        if (!masked || LinkEntries::passes(entry, text))
                            out.add(entry);
                    });
                    return Success;
                };
            }};
}

} // namespace Cli
