// The harvest filters and sort-and-unique: the result is ordered by the locale's collator without
// regard to letter case, entries that compare equal in list order; it holds each text once, as
// the first entry of that text in list order, and loses no text; the mask and exclusion filters
// keep exactly the entries that contain the mask and not the excluded text, as they stand or as
// they are shown.
#include "base/webaddress.h"
#include "fuzzcheck.h"
#include "linkfinder/harvest.h"

#include <QCollator>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Letters that collate alike in one letter case or another, a contraction ("ch" in Czech), a
// combining accent, address signs and the red-link marks.
const QString alphabet = QStringLiteral("aAbBcChHeEёЁеЕчЧåÅäÖ\u0301 -./:#_?=&1%") + QChar(0x00DF) + QChar(0x0001);

QString text(FuzzedDataProvider &provider)
{
    const std::string bytes = provider.ConsumeRandomLengthString(40);
    if (provider.ConsumeBool())
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString result;
    for (const char c : bytes)
        result += alphabet[uchar(c) % alphabet.size()];
    return result;
}

// Texts that read as addresses now and then, so that the red, internal and nofollow classes occur.
QString address(FuzzedDataProvider &provider)
{
    static const QString prefixes[]
        = {QString(), QStringLiteral("http://"), QStringLiteral("http://site.ru/"), QStringLiteral("https://Site.ru/")};
    return prefixes[provider.ConsumeIntegralInRange(0, 3)] + text(provider);
}

void keepMasked(QList<LinkEntry> &list, const SearchOptions &options)
{
    if (options.useMask)
        list.removeIf([&](const LinkEntry &e) {
            return options.mask.isEmpty()
                || (!e.text.contains(options.mask) && !WebAddress::readable(e.text).contains(options.mask));
        });
    if (options.useExclusion && !options.exclusion.isEmpty())
        list.removeIf([&](const LinkEntry &e) {
            return e.text.contains(options.exclusion) || WebAddress::readable(e.text).contains(options.exclusion);
        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale locales[]
        = {QLocale(QStringLiteral("ru_RU")), QLocale(QStringLiteral("en_US")), QLocale::c(),
           QLocale(QStringLiteral("cs_CZ")), QLocale(QStringLiteral("sv_SE")), QLocale(QStringLiteral("de_DE"))};
    FuzzedDataProvider provider(data, size);
    const QLocale &locale = locales[provider.ConsumeIntegralInRange<int>(0, std::size(locales) - 1)];
    SearchOptions options;
    options.internalOnly = provider.ConsumeBool();
    options.useMask = provider.ConsumeBool();
    options.mask = text(provider);
    options.useExclusion = provider.ConsumeBool();
    options.exclusion = text(provider);
    options.deleteRed = provider.ConsumeBool();
    const QString addressField = address(provider);
    QList<LinkRecord> records;
    while (provider.remaining_bytes() > 0 && records.size() < 64)
        records.append({address(provider), provider.ConsumeBool() ? QStringLiteral("nofollow") : text(provider)});

    // The harvest without the mask and exclusion filters is the sort-and-unique step on the
    // classified list; the filters come after it, on a copy.
    SearchOptions unfiltered = options;
    unfiltered.useMask = false;
    unfiltered.useExclusion = false;
    QList<LinkEntry> listed;
    Harvest::appendLinks(listed, records, addressField, options);
    if (options.internalOnly)
        Harvest::internalOnly(listed, addressField);
    QList<LinkEntry> sorted;
    Harvest::harvest(sorted, records, addressField, unfiltered, locale);

    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto firstOf = [&](const QString &text) {
        return std::find_if(listed.cbegin(), listed.cend(), [&](const LinkEntry &e) { return e.text == text; });
    };
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const int order = collator.compare(sorted[i - 1].text, sorted[i].text);
        FUZZ_CHECK(order < 0 || (order == 0 && firstOf(sorted[i - 1].text) < firstOf(sorted[i].text)));
    }
    for (const LinkEntry &entry : std::as_const(sorted)) {
        FUZZ_CHECK(!entry.text.isEmpty());
        const auto first = firstOf(entry.text);
        FUZZ_CHECK(first != listed.cend() && *first == entry);
    }
    for (const LinkEntry &entry : std::as_const(listed)) {
        FUZZ_CHECK(entry.text.isEmpty() || std::any_of(sorted.cbegin(), sorted.cend(), [&](const LinkEntry &e) {
                       return e.text == entry.text;
                   }));
    }

    QList<LinkEntry> filtered = sorted;
    if (options.useMask)
        Harvest::maskFilter(filtered, options.mask);
    if (options.useExclusion)
        Harvest::exclusionFilter(filtered, options.exclusion);
    keepMasked(sorted, options);
    FUZZ_CHECK(filtered == sorted);
    return 0;
}
