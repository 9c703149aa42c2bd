#include "cli/optionvalues.h"

#include "base/error.h"
#include "cli/command.h"

namespace Cli {

int readNumber(const QCommandLineParser &parser, const QCommandLineOption &option, int fallback, int least, int most)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < least || value > most)
        throw Error(Text::tr("bad --%1 '%2' (a whole number from %3 to %4)")
                        .arg(option.names().constFirst(), parser.value(option))
                        .arg(least)
                        .arg(most));
    return value;
}

Crawl::Format readFormat(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    if (!parser.isSet(option))
        return Crawl::Format::Csv;
    const std::optional<Crawl::Format> format = Crawl::formatNamed(parser.value(option));
    if (!format)
        throw Error(Text::tr("bad --format '%1' (csv, tsv or jsonl)").arg(parser.value(option)));
    return *format;
}

} // namespace Cli
