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
    const QCommandLineOption mask(QStringLiteral("mask"), Text::tr("Keep only the addresses that contain the text."),
                                  Text::tr("TEXT"));
    return {QStringLiteral("sitemap"),
            Text::tr("Lists the <loc> addresses of a sitemap (an address or a file; gzip is inflated)."), false,
            [mask](QCommandLineParser &parser) {
                parser.addPositionalArgument(QStringLiteral("SOURCE"),
                                             Text::tr("The sitemap's http or https address, or a file."));
                parser.addOption(mask);
            },
            [mask](const QCommandLineParser &parser) -> Run {
                const QString source = positionalArguments(parser, {QStringLiteral("SOURCE")}).constFirst();
                const bool masked = parser.isSet(mask);
                const QString text = parser.value(mask);
                return [source, masked, text] {
                    const QByteArray bytes = sitemapBytes(source);
                    // Written as found, so that no list of the entries is held.
                    Output::LineWriter out;
                    bool found = false;
                    SitemapScan::forEachEntry(bytes, [&](QString &&entry) {
                        found = true;
                        if (!masked || LinkEntries::passes(entry, text))
                            out.add(entry);
                    });
                    out.finish();
                    if (!found)
                        Output::error(QStringLiteral("sitemap: %1: ").arg(source) + Text::tr("no <loc> entry found"));
                    return Success;
                };
            }};
}

} // namespace Cli
