// Keyword files through every engine's address builder: a line splits into its keyword and page
// part as written, the page part reads as a number exactly when it is one, and every address is
// a clean ASCII address on the engine's host that carries the encoded keyword.
#include "base/memotext.h"
#include "base/urlcodec.h"
#include "fuzzcheck.h"
#include "referer/keywordtext.h"
#include "referer/refererengines.h"
#include "referer/refererrun.h"

#include <QRegularExpression>
#include <QUrl>
#include <limits>

namespace {

// A sign and decimal digits whose value fits 32 bits.
bool isPageNumber(QStringView text, int &page)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+)$"));
    const QRegularExpressionMatch match = number.match(text.toString());
    if (!match.hasMatch())
        return false;
    QStringView digits = match.capturedView(1);
    // Leading zeros go before the length test, so "00000000007" still counts as 7; the last digit
    // stays, so "000" becomes "0".
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    // No int has more than ten digits, and without this cut a huge number would make toLongLong
    // fail, return 0 and pass as page 0.
    if (digits.size() > 10)
        return false;
    // Any ten digits fit 64 bits, so the sign can be applied before the range test: "-2147483648"
    // is accepted, "2147483648" is not.
    qint64 value = digits.toLongLong();
    if (text.front() == u'-')
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    page = int(value);
    return true;
}

bool isCleanAscii(const QByteArray &address)
{
    // Bytes from 0x80 up fail whether char is signed (negative, so below the space) or unsigned
    // (above 0x7F).
    return std::all_of(address.cbegin(), address.cend(), [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const googleZones[] = {"ru", "com.ua", "com"};
    static const char *const yandexZones[] = {"ru", "ua", "com"};
    Referer::Zones zones;
    // One byte picks both zones independently: 5 gives 5 % 3 = 2, "com", and 5 / 3 % 3 = 1, "ua".
    zones.google = QString::fromLatin1(googleZones[data[0] % 3]);
    zones.yandex = QString::fromLatin1(yandexZones[data[0] / 3 % 3]);

    const QString text = Referer::decodeKeywordFile(fuzzBytes(data + 1, size - 1));
    const Referer::KeywordList keywords(memoLines(text));
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        const QStringView lineText = keywords.text(i);
        const Referer::KeywordLine line = keywords.line(i);
        FUZZ_CHECK(line.keyword == Referer::withoutPage(lineText));
        FUZZ_CHECK(line.hasPage == lineText.contains(u';'));
        if (line.hasPage) {
            // The 1 is the semicolon: "cat;12" gives 3 + 1 + 2 = 6. This check comes first so that
            // sliced() below stays within the line.
            FUZZ_CHECK(line.keyword.size() + 1 + line.pageText.size() == lineText.size());
            FUZZ_CHECK(line.pageText == QStringView(lineText).sliced(line.keyword.size() + 1));
            int page = 0;
            FUZZ_CHECK(line.pageValid == isPageNumber(line.pageText, page));
            // page is set only when isPageNumber succeeds, which the check above ties to
            // pageValid.
            FUZZ_CHECK(!line.pageValid || line.page == page);
        }
        const QByteArray encoded = keywords.encodedKeyword(i).toByteArray();
        FUZZ_CHECK(UrlDecode(encoded) == line.keyword.toUtf8());
        if (!line.pageValid)
            continue;
        for (const Referer::Engine engine : Referer::AllEngines) {
            QByteArray address;
            Referer::AddressTemplate(engine, zones).append(address, encoded, line);
            const QString host = Referer::searchHost(engine, zones);
            // The closing slash makes the host match whole, not just as the beginning of a longer
            // one.
            FUZZ_CHECK(address.startsWith(QByteArray("http://" + host.toLatin1() + "/")));
            FUZZ_CHECK(isCleanAscii(address));
            FUZZ_CHECK(address.contains(encoded));
            // StrictMode reports a malformed address as invalid, where the default mode would try
            // to repair it.
            const QUrl url(QString::fromLatin1(address), QUrl::StrictMode);
            FUZZ_CHECK(url.isValid() && url.host() == host);
        }
    }
    return 0;
}
