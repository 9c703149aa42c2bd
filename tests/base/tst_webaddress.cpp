// Addresses as the lists show them, and filters that match either form.
#include "base/linkentry.h"
#include "base/webaddress.h"

#include <QTest>

// The first test fixes which parts of an address become readable and which stay as written; the
// second checks that a filter accepts text taken from either form of the same entry.
class TestWebAddress : public QObject
{
    Q_OBJECT

private slots:
    void readable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "http://site.ru/a?b=1#c"
                               << "http://site.ru/a?b=1#c";
        QTest::newRow("escaped UTF-8 path and query")
            << "http://site.ru/%D0%BA%D0%B0%D1%82%D0%B0%D0%BB%D0%BE%D0%B3/?q=%D1%81%D0%B0%D0%B4"
            << "http://site.ru/каталог/?q=сад";
        // D0 B0 is U+0430, the Cyrillic letter, not the Latin a it looks like.
        QTest::newRow("lower-case escapes") << "http://site.ru/%d0%b0"
                                            << "http://site.ru/а";
        // Decoding %2F would add a path separator, and decoding %25 would leave a percent sign
        // that could start a new escape.
        QTest::newRow("ASCII escapes stay") << "http://site.ru/a%20b%2Fc%25"
                                            << "http://site.ru/a%20b%2Fc%25";
        // The first %D0 has no continuation and stays, while the following %D0%BA still becomes a
        // letter. C0 AF is overlong and ED A0 80 a surrogate, so both stay escaped.
        QTest::newRow("invalid UTF-8 stays") << "http://site.ru/%D0%D0%BA%C0%AF%ED%A0%80"
                                             << "http://site.ru/%D0к%C0%AF%ED%A0%80";
        QTest::newRow("cut sequence at the end") << "http://site.ru/%D0"
                                                 << "http://site.ru/%D0";
        QTest::newRow("lone percent") << "http://site.ru/50%+off%"
                                      << "http://site.ru/50%+off%";
        // These are U+202E, which reverses the direction of the text after it, the no-break space
        // U+00A0 and the zero-width space U+200B. Decoded, they would mislead the reader or not be
        // seen.
        QTest::newRow("invisible characters stay escaped") << "http://site.ru/%E2%80%AEtxt.exe%C2%A0x%E2%80%8B"
                                                           << "http://site.ru/%E2%80%AEtxt.exe%C2%A0x%E2%80%8B";
        QTest::newRow("four-byte character") << "http://site.ru/%F0%9F%98%80"
                                             << "http://site.ru/\U0001F600";
        QTest::newRow("internationalised host") << "http://xn--e1afmkfd.xn--p1ai/%D0%B0"
                                                << "http://пример.рф/а";
        // Decoding works on the xn-- labels of the host; the user, www and the port around them
        // stay in place.
        QTest::newRow("host with user and port") << "https://me@www.xn--e1afmkfd.xn--p1ai:8080/"
                                                 << "https://me@www.пример.рф:8080/";
        QTest::newRow("xn-- outside the host stays") << "http://site.ru/xn--e1afmkfd"
                                                     << "http://site.ru/xn--e1afmkfd";
        QTest::newRow("not an address") << "javascript:void(0)"
                                        << "javascript:void(0)";
    }
    void readable()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(WebAddress::readable(address), shown);
    }

    void filterMatchesEitherForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("as it stands") << "%D0%BA%D0%B0" << true;
        QTest::newRow("as shown") << "каталог" << true;
        QTest::newRow("host as shown") << "пример.рф" << true;
        QTest::newRow("letter case counts") << "Каталог" << false;
        QTest::newRow("neither") << "сад" << false;
        // Needs its own rule, since a plain substring search finds an empty text in any string.
        QTest::newRow("empty") << "" << false;
    }
    void filterMatchesEitherForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, passes);
        // Shown, this is the host пример.рф with the path каталог, so the rows can quote either
        // spelling.
        const QString entry = "http://xn--e1afmkfd.xn--p1ai/%D0%BA%D0%B0%D1%82%D0%B0%D0%BB%D0%BE%D0%B3/";
        QCOMPARE(LinkEntries::passes(entry, text), passes);
    }
};

QTEST_GUILESS_MAIN(TestWebAddress)
#include "tst_webaddress.moc"
