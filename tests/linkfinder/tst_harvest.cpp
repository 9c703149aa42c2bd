// The harvest logic and the saved list file, without a browser.
#include "base/savedlist.h"
#include "linkfinder/harvest.h"

#include "base/error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Entries = QList<LinkEntry>;
// With the element type declared, a QList of it can be a column of test data too, as
// sortUnique_data needs.
Q_DECLARE_METATYPE(LinkEntry)

namespace {
// The address field that most tests search with. Its key is "site.test/", the text a link's host
// part has to end in to count as internal.
const QString field = QStringLiteral("http://site.test/");
// Stands in the colour column for a link that must not be in the list at all.
// colourAndClassOfOneLink turns it into an empty expected list.
constexpr ColorValue NotListed = 0xFFFFFFFF;

// Keeps the order of the entries, so comparing its result checks the order as well as the choice
// of entries.
QStringList textsOf(const Entries &entries)
{
    QStringList texts;
    for (const LinkEntry &e : entries)
        texts << e.text;
    return texts;
}

// Sets no link class, so the tests that use these entries depend on text and colour alone.
Entries plain(const QStringList &texts)
{
    Entries entries;
    for (const QString &t : texts)
        entries.append({t, Colors::Black});
    return entries;
}
} // namespace

namespace QTest {
// QCOMPARE uses this to print entries that differ. Qt Test releases the string with delete[], so
// it has to come from qstrdup, which also keeps it alive after the temporary byte array is gone.
// The specialization has to stand before the first comparison that needs it.
template <> char *toString(const LinkEntry &entry)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)")
                       .arg(entry.text, Colors::toString(entry.color), Harvest::className(entry.linkClass))
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Each slot with a partner ending in _data runs once for every row the partner adds. The tests
// pass the list, the options and the locale themselves, so results don't depend on the settings of
// the machine.
class TestHarvest : public QObject
{
    Q_OBJECT

private slots:
    // The address keeps the field's spelling and gains what is missing, a scheme or the slash
    // after the host. The key is only for comparing: it drops scheme, user, path and query, has
    // the host in lower case and ends in a slash.
    void searchAddressAndKey_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("host alone") << "http://site.test"
                                    << "http://site.test/"
                                    << "site.test/";
        QTest::newRow("port") << "http://site.test:8080"
                              << "http://site.test:8080/"
                              << "site.test:8080/";
        QTest::newRow("page with a path") << "http://site.test/dir/page.html"
                                          << "http://site.test/dir/page.html"
                                          << "site.test/";
        QTest::newRow("query") << "http://site.test/page.php?id=5"
                               << "http://site.test/page.php?id=5"
                               << "site.test/";
        QTest::newRow("https in capitals") << "https://Site.Test/a"
                                           << "https://Site.Test/a"
                                           << "site.test/";
        // The address keeps the port as typed, but the key drops it because 443 is what https uses
        // anyway. Port 8080 above stays in the key.
        QTest::newRow("default port of https") << "https://site.test:443/"
                                               << "https://site.test:443/"
                                               << "site.test/";
        QTest::newRow("no scheme") << " site.test "
                                   << "http://site.test/"
                                   << "site.test/";
        QTest::newRow("no scheme, an address in the query") << "site.test/go?to=http://other.test/"
                                                            << "http://site.test/go?to=http://other.test/"
                                                            << "site.test/";
        QTest::newRow("user") << "http://me@site.test/"
                              << "http://me@site.test/"
                              << "site.test/";
        // The key has the host in its ASCII form, while the address keeps the letters as typed.
        QTest::newRow("internationalised host") << "http://пример.рф"
                                                << "http://пример.рф/"
                                                << "xn--e1afmkfd.xn--p1ai/";
        QTest::newRow("IPv6") << "http://[::1]:8080/"
                              << "http://[::1]:8080/"
                              << "[::1]:8080/";
        // With no host the key is empty, although the address still gains its slash. An empty key
        // must match no link, which the row "field of seven characters" checks further down.
        QTest::newRow("scheme alone") << "http://"
                                      << "http:///"
                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void searchAddressAndKey()
    {
        QFETCH(QString, field);
        QFETCH(QString, address);
        QFETCH(QString, key);
        QCOMPARE(Harvest::searchAddress(field), address);
        QCOMPARE(Harvest::addressKey(field), key);
    }

    void hostPart_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("hostPart");
        QTest::newRow("page in a folder") << "http://site.test/dir/page.html"
                                          << "site.test/";
        QTest::newRow("https in capitals") << "HTTPS://site.test/a"
                                           << "site.test/";
        // The slash has to be in the link itself. Unlike searchAddress, hostPart doesn't add one,
        // so this link has no host part.
        QTest::newRow("no slash after the host") << "http://site.test"
                                                 << "";
        QTest::newRow("mailto") << "mailto:me@site.test"
                                << "";
        QTest::newRow("ftp") << "ftp://site.test/a"
                             << "";
        // An address further inside the link doesn't count, only one at its start.
        QTest::newRow("javascript naming an address") << "javascript:go('http://site.test/')"
                                                      << "";
        QTest::newRow("scheme alone") << "http://"
                                      << "";
    }
    void hostPart()
    {
        QFETCH(QString, link);
        QFETCH(QString, hostPart);
        QCOMPARE(Harvest::hostPart(link), hostPart);
    }

    // One link harvested alone: the colour it ends up with.
    void colourAndClassOfOneLink_data()
    {
        QTest::addColumn<QString>("addressField");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<bool>("deleteRed");
        QTest::addColumn<ColorValue>("color");
        QTest::addColumn<LinkClass>("linkClass");
        // The colour that default options give to external links, so these rows also pin that
        // default.
        const ColorValue external = Colors::MenuHighlight;
        QTest::newRow("internal") << field << "http://site.test/a.html"
                                  << "" << false << Colors::Black << LinkClass::Internal;
        QTest::newRow("internal www") << field << "http://www.site.test/"
                                      << "" << false << Colors::Black << LinkClass::Internal;
        QTest::newRow("host ending in the key") << field << "http://mysite.test/"
                                                << "" << false << Colors::Black << LinkClass::Internal;
        // "site.test.ua/" contains the site's name but doesn't end in "site.test/", so it is
        // external.
        QTest::newRow("host with another ending") << field << "http://site.test.ua/"
                                                  << "" << false << external << LinkClass::External;
        // Only the host part of the field counts, so its path doesn't limit which links are
        // internal.
        QTest::newRow("field with a path") << "http://site.test/dir/"
                                           << "http://site.test/dir/a.html"
                                           << "" << false << Colors::Black << LinkClass::Internal;
        QTest::newRow("field with a query") << "http://site.test/page.php?id=5"
                                            << "http://site.test/x"
                                            << "" << false << Colors::Black << LinkClass::Internal;
        QTest::newRow("https link") << field << "https://site.test/"
                                    << "" << false << Colors::Black << LinkClass::Internal;
        // The scheme is in neither the key nor the host part, so http and https links of one site
        // are alike.
        QTest::newRow("https field, http link") << "https://site.test/"
                                                << "http://site.test/a"
                                                << "" << false << Colors::Black << LinkClass::Internal;
        QTest::newRow("https link of another site") << field << "https://other.test/"
                                                    << "" << false << external << LinkClass::External;
        QTest::newRow("port of the field") << "http://site.test:8080/"
                                           << "http://site.test:8080/a"
                                           << "" << false << Colors::Black << LinkClass::Internal;
        // The key here is "site.test:8080/", and "site.test/" doesn't end in it.
        QTest::newRow("another port") << "http://site.test:8080/"
                                      << "http://site.test/a"
                                      << "" << false << external << LinkClass::External;
        // The key is in lower case and the link's host is compared as written, so a capital makes
        // the link external.
        QTest::newRow("capital in the host") << field << "http://Site.test/"
                                             << "" << false << external << LinkClass::External;
        QTest::newRow("internal nofollow") << field << "http://site.test/x"
                                           << "nofollow" << false << Colors::Fuchsia << LinkClass::InternalNofollow;
        // The value of rel only has to contain nofollow, in lower case as the next row shows.
        QTest::newRow("nofollow among others")
            << field << "http://site.test/x"
            << "external nofollow" << false << Colors::Fuchsia << LinkClass::InternalNofollow;
        QTest::newRow("NOFOLLOW is not nofollow") << field << "http://site.test/x"
                                                  << "NOFOLLOW" << false << Colors::Black << LinkClass::Internal;
        QTest::newRow("external nofollow") << field << "http://other.test/"
                                           << "nofollow" << false << Colors::MoneyGreen << LinkClass::ExternalNofollow;
        QTest::newRow("anchor after php") << field << "http://site.test/page.php#top"
                                          << "" << false << Colors::Red << LinkClass::Red;
        // The extension is found in the middle of an address too, not only at its end.
        QTest::newRow("exe in the path") << field << "http://site.test/get.exe/x"
                                         << "" << false << Colors::Red << LinkClass::Red;
        QTest::newRow("zip with a query") << field << "http://site.test/a.zip?x=1"
                                          << "" << false << Colors::Red << LinkClass::Red;
        // Red goes before the other classes: this link is external and nofollow, yet neither shows
        // in its colour or class.
        QTest::newRow("7z") << field << "http://other.test/a.7z"
                            << "nofollow" << false << Colors::Red << LinkClass::Red;
        QTest::newRow("extension cut short") << field << "http://site.test/get.ex"
                                             << "" << false << Colors::Black << LinkClass::Internal;
        // Nothing checks where the extension ends, so ".gif" is found in ".gifts". The row above
        // shows that the whole extension must be there: ".ex" is not enough for ".exe".
        QTest::newRow("extension at the start of a word") << field << "http://site.test/a.gifts"
                                                          << "" << false << Colors::Red << LinkClass::Red;
        // Extensions are matched in lower case only, so this link is an ordinary internal one.
        QTest::newRow("upper-case JPG") << field << "http://site.test/a.JPG"
                                        << "" << false << Colors::Black << LinkClass::Internal;
        // With deleteRed the link never reaches the list. The class in this row only fills its
        // column and is not compared.
        QTest::newRow("red with DeleteRed") << field << "http://other.test/a.png"
                                            << "" << true << NotListed << LinkClass::None;
        // A mailto link has no host part to compare with the key, so it counts as external even
        // though it ends in the site's name.
        QTest::newRow("mailto") << field << "mailto:me@site.test"
                                << "" << false << external << LinkClass::External;
        // The key is empty here. Every text ends in an empty one, so without a special case each
        // link would count as internal.
        QTest::newRow("field of seven characters") << "http://"
                                                   << "http://site.test/"
                                                   << "" << false << external << LinkClass::External;
        QTest::newRow("empty field") << ""
                                     << "http://site.test/"
                                     << "" << false << external << LinkClass::External;
    }
    void colourAndClassOfOneLink()
    {
        QFETCH(QString, addressField);
        QFETCH(QString, address);
        QFETCH(QString, rel);
        QFETCH(bool, deleteRed);
        QFETCH(ColorValue, color);
        QFETCH(LinkClass, linkClass);
        SearchOptions options;
        options.deleteRed = deleteRed;
        Entries list;
        Harvest::harvest(list, {{address, rel}}, addressField, options, QLocale::c());
        // The comparison covers text, colour and class together, and for NotListed it asks for an
        // empty list.
        QCOMPARE(list, color == NotListed ? Entries() : Entries({{address, color, linkClass}}));
    }

    void chosenColoursAreUsed()
    {
        SearchOptions options;
        // This is the colour that red links have, yet the class expected below stays External. The
        // class therefore can't be worked out from the colour once the user has chosen colours.
        options.externalColor = Colors::Red;
        options.nofollowColor = 0x00123456;
        options.externalNofollowColor = Colors::WindowText;
        Entries list;
        Harvest::harvest(
            list, {{"http://other.test/", ""}, {"http://site.test/n", "nofollow"}, {"http://x.test/", "nofollow"}},
            field, options, QLocale::c());
        QCOMPARE(list,
                 Entries({{"http://other.test/", Colors::Red, LinkClass::External},
                          {"http://site.test/n", 0x00123456, LinkClass::InternalNofollow},
                          {"http://x.test/", Colors::WindowText, LinkClass::ExternalNofollow}}));
    }

    // The first occurrence of an address decides its colour and class; addresses that differ in letter case
    // are different links, listed in the order they came.
    void firstOccurrenceDecides()
    {
        Entries list;
        Harvest::harvest(list,
                         {{"http://other.test/B", "nofollow"},
                          {"http://site.test/a", ""},
                          {"http://other.test/b", ""},
                          {"http://site.test/a", "nofollow"},
                          {"http://other.test/B", ""},
                          {"http://SITE.test/A", ""}},
                         field, SearchOptions(), QLocale::c());
        QCOMPARE(list,
                 Entries({{"http://other.test/B", Colors::MoneyGreen, LinkClass::ExternalNofollow},
                          {"http://other.test/b", Colors::MenuHighlight, LinkClass::External},
                          {"http://site.test/a", Colors::Black, LinkClass::Internal},
                          {"http://SITE.test/A", Colors::MenuHighlight, LinkClass::External}}));
    }

    void sortUnique_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<Entries>("input");
        QTest::addColumn<Entries>("expected");
        // The rows in this loop must hold in both locales. The locale's name goes into the row
        // name to keep the two sets apart in the output.
        for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
            const QByteArray name = locale.name().toLatin1();
            // The third entry repeats the text of the first exactly and is dropped, with its
            // colour. The second differs in case, so it is another link and stays.
            QTest::newRow(QByteArray(name + ": first of equal texts kept, case variants in list order"))
                << locale
                << Entries{{"http://H/a", Colors::Black}, {"http://H/A", Colors::Red}, {"http://H/a", Colors::Red}}
                << Entries{{"http://H/a", Colors::Black}, {"http://H/A", Colors::Red}};
            // "A" and "a" are equal in this order, so they keep the order of the input, where "A"
            // came first.
            QTest::newRow(QByteArray(name + ": order without case, stable"))
                << locale << plain({"b", "C", "A", "a"}) << plain({"A", "a", "b", "C"});
            QTest::newRow(QByteArray(name + ": empty texts dropped")) << locale << plain({"", "x", ""}) << plain({"x"});
            QTest::newRow(QByteArray(name + ": empty list")) << locale << Entries() << Entries();
            // The first copy of each text is red and the later ones are black, so a black entry in
            // the result would mean that the wrong copy was kept.
            QTest::newRow(QByteArray(name + ": repeats scattered, list reversed"))
                << locale
                << Entries{{"d", Colors::Red},   {"c", Colors::Red},  {"b", Colors::Red},   {"a", Colors::Red},
                           {"c", Colors::Black}, {"", Colors::Black}, {"d", Colors::Black}, {"a", Colors::Black}}
                << Entries{{"a", Colors::Red}, {"b", Colors::Red}, {"c", Colors::Red}, {"d", Colors::Red}};
        }
        // Addresses of ASCII alone sort among others as the collator has them (Cyrillic first in Russian).
        QTest::newRow("ru_RU: ASCII and Cyrillic addresses")
            << QLocale(QLocale::Russian, QLocale::Russia)
            << plain({"http://б.рф/", "http://b.ru/", "http://А.рф/", "http://A.ru/x", "http://a.ru/"})
            << plain({"http://А.рф/", "http://б.рф/", "http://a.ru/", "http://A.ru/x", "http://b.ru/"});
        // The locale's own order: in Russian "ё" sorts right after "е", not after "я".
        QTest::newRow("ru_RU: locale order")
            << QLocale(QLocale::Russian, QLocale::Russia) << plain({"я", "Ё", "е", "ж"}) << plain({"е", "Ё", "ж", "я"});
    }
    void sortUnique()
    {
        QFETCH(QLocale, locale);
        QFETCH(Entries, input);
        QFETCH(Entries, expected);
        // Sorts in place. The fetched list is a local copy, so the data of the row is untouched.
        Harvest::sortUnique(input, locale);
        QCOMPARE(input, expected);
    }

    // The first column names the filter that filters() calls. The second is its argument: the
    // address field for "internal", the text to look for in the other two.
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{"http://site.test/a", "http://www.site.test/b", "http://other.test/site.test/",
                              "https://site.test/", "mailto:x@site.test"};
        QTest::newRow("internal only") << "internal" << field
                                       << QStringList{"http://site.test/a", "http://www.site.test/b",
                                                      "https://site.test/"};
        QTest::newRow("internal only, empty key") << "internal"
                                                  << "http://" << QStringList();
        QTest::newRow("mask") << "mask"
                              << "//site.test/" << QStringList{"http://site.test/a", "https://site.test/"};
        QTest::newRow("mask is case-sensitive") << "mask"
                                                << "SITE" << QStringList();
        // An empty mask keeps nothing, while an empty exclusion below removes nothing. A plain
        // search for the text would do the opposite in both cases, since every text contains an
        // empty one, so both need a case of their own.
        QTest::newRow("empty mask") << "mask"
                                    << "" << QStringList();
        QTest::newRow("exclusion") << "exclusion"
                                   << "www"
                                   << QStringList{"http://site.test/a", "http://other.test/site.test/",
                                                  "https://site.test/", "mailto:x@site.test"};
        QTest::newRow("empty exclusion") << "exclusion"
                                         << "" << all;
    }
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, argument);
        QFETCH(QStringList, kept);
        Entries list = plain({"http://site.test/a", "http://www.site.test/b", "http://other.test/site.test/",
                              "https://site.test/", "mailto:x@site.test"});
        // One entry gets another colour, so that the loop at the end can tell whether colours stay
        // with their texts when entries around them are removed.
        list[1].color = Colors::Red;
        if (filter == u"internal")
            Harvest::internalOnly(list, argument);
        else if (filter == u"mask")
            Harvest::maskFilter(list, argument);
        else
            Harvest::exclusionFilter(list, argument);
        QCOMPARE(textsOf(list), kept);
        for (const LinkEntry &e : list)
            QCOMPARE(e.color, e.text.contains(u"www") ? Colors::Red : Colors::Black);
    }

    // The switches of the options, in the order the harvest runs them.
    void harvestRunsTheChosenFilters_data()
    {
        QTest::addColumn<bool>("internalOnly");
        QTest::addColumn<QString>("mask");      // empty: mask filter off
        QTest::addColumn<QString>("exclusion"); // empty: exclusion filter off
        QTest::addColumn<QStringList>("expected");
        // The links are harvested as b#x, other, a. The expected list shows that the result is
        // sorted even when no filter is on.
        QTest::newRow("none") << false << ""
                              << "" << QStringList{"http://other.test/", "http://site.test/a", "http://site.test/b#x"};
        QTest::newRow("internal") << true << ""
                                  << "" << QStringList{"http://site.test/a", "http://site.test/b#x"};
        QTest::newRow("mask") << false << "/a"
                              << "" << QStringList{"http://site.test/a"};
        QTest::newRow("exclusion") << false << ""
                                   << "#" << QStringList{"http://other.test/", "http://site.test/a"};
        QTest::newRow("all") << true << "site"
                             << "a" << QStringList{"http://site.test/b#x"};
    }
    void harvestRunsTheChosenFilters()
    {
        QFETCH(bool, internalOnly);
        QFETCH(QString, mask);
        QFETCH(QString, exclusion);
        QFETCH(QStringList, expected);
        SearchOptions options;
        options.internalOnly = internalOnly;
        // An empty mask has to switch the filter off here, because a mask filter that runs with an
        // empty mask drops every entry.
        options.useMask = !mask.isEmpty();
        options.mask = mask;
        options.useExclusion = !exclusion.isEmpty();
        options.exclusion = exclusion;
        Entries list;
        Harvest::harvest(list, {{"http://site.test/b#x", ""}, {"http://other.test/", ""}, {"http://site.test/a", ""}},
                         field, options, QLocale::c());
        QCOMPARE(textsOf(list), expected);
    }

    void harvestAppendsToTheList()
    {
        Entries list{{"http://site.test/z", Colors::Red}};
        Harvest::harvest(list, {{"http://site.test/Z", ""}, {"http://site.test/a", ""}}, field, SearchOptions(),
                         QLocale::c());
        // The entry that was in the list keeps its colour and gets no class: only new links are
        // judged. The whole list is sorted again, so "a" moves to the front, and "z" stays before
        // its case variant "Z" because it was there first.
        QCOMPARE(list,
                 Entries({{"http://site.test/a", Colors::Black, LinkClass::Internal},
                          {"http://site.test/z", Colors::Red},
                          {"http://site.test/Z", Colors::Black, LinkClass::Internal}}));
    }

    // Entries already in the list may have been classed for another site: they are judged by their
    // text, and red ones by their host.
    void internalOnlyJudgesWhatItCannotTrust()
    {
        // Both classes contradict the addresses: for this field the first entry is external and
        // the second internal. A filter that relied on the stored class would keep the wrong one.
        Entries list{{"http://other.test/x", Colors::Black, LinkClass::Internal},
                     {"http://site.test/y", Colors::Black, LinkClass::External}};
        SearchOptions options;
        options.internalOnly = true;
        // Both links are red because of ".zip", and the class Red doesn't say whose site a link
        // belongs to. Only the host can decide which of them stays.
        Harvest::harvest(list, {{"http://other.test/p.zip", ""}, {"http://site.test/p.zip", ""}}, field, options,
                         QLocale::c());
        QCOMPARE(textsOf(list), QStringList({"http://site.test/p.zip", "http://site.test/y"}));
    }

    void savedBytes_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("withoutHttp");
        QTest::addColumn<QByteArray>("bytes");
        const QStringList texts{"http://a.test/", "https://b.test/", "HTTP://c.test/", "d", "http://"};
        QTest::newRow("as listed") << texts << false
                                   << QByteArray(
                                          "http://a.test/\r\nhttps://b.test/\r\nHTTP://c.test/\r\nd\r\nhttp://\r\n");
        QTest::newRow("without http://") << texts << true
                                         << QByteArray("a.test/\r\nhttps://b.test/\r\nHTTP://c.test/\r\nd\r\n\r\n");
        // An empty list gives a file of no bytes, not a single line break.
        QTest::newRow("empty") << QStringList() << false << QByteArray();
        QTest::newRow("empty without http://") << QStringList() << true << QByteArray();
        QTest::newRow("non-ASCII, no byte-order mark")
            << QStringList{"http://сайт.рф/"} << false << QStringLiteral("http://сайт.рф/\r\n").toUtf8();
    }
    void savedBytes()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, withoutHttp);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString fileName = dir.filePath("links.txt");
        {
            // The inner block closes this file before it is written again. Where the new content
            // is shorter, as with the empty list, bytes left over from the old one would show in
            // the comparison.
            QFile old(fileName);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older and much longer file that must be replaced\r\n");
        }
        // The prefix is cut in a separate step that returns a new list; write() gets the texts as
        // they are to appear.
        SavedList::write(fileName, withoutHttp ? SavedList::withoutHttp(texts) : texts);
        QFile file(fileName);
        // Opened without the Text flag, so the line ends are compared as the bytes \r\n on every
        // platform.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    void unwritableFileNamesTheFile()
    {
        QTemporaryDir dir;
        // The folder "missing" is never created, so the file can't be opened, and write() is
        // expected to report that instead of making the folder.
        const QString fileName = dir.filePath("missing/links.txt");
        try {
            SavedList::write(fileName, {"x"});
            // Reached only when write() returns without throwing.
            QFAIL("no error");
        } catch (const Error &e) {
            // The message has to name the file, so that a user can tell which list was not saved.
            QVERIFY2(e.text().contains("links.txt"), qPrintable(e.text()));
        }
        QVERIFY(!QFile::exists(fileName));
    }
};

// Runs the slots under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestHarvest)
#include "tst_harvest.moc"
