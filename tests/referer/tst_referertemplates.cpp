#include "base/clock.h"
#include "base/error.h"
#include "referer/refererrun.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Referer;

Q_DECLARE_METATYPE(Referer::Engine)

namespace {

const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QDateTime FixedTime(QDate(2012, 12, 14), QTime(14, 5, 33));

QString address(Engine engine, const QString &lineText, const Zones &zones = {})
{
    const KeywordLine line = splitKeywordLine(lineText);
    QByteArray out;
    AddressTemplate(engine, zones).append(out, encodeKeyword(line.keyword), line);
    return QString::fromLatin1(out);
}

// The address without "http://" and the search host.
QString tail(Engine engine, const QString &lineText, const Zones &zones = {})
{
    const QString prefix = QStringLiteral("http://") + searchHost(engine, zones);
    const QString full = address(engine, lineText, zones);
    return full.startsWith(prefix) ? full.mid(prefix.size()) : QStringLiteral("<no prefix> ") + full;
}

QString withTracking(QString text)
{
    return text.replace(QStringLiteral("=A;"), QStringLiteral("=%1;").arg(QLatin1String(YahooTrackingA)))
        .replace(QStringLiteral("=B?"), QStringLiteral("=%1?").arg(QLatin1String(YahooTrackingB)))
        .replace(QStringLiteral("k=C"), QStringLiteral("k=%1").arg(QLatin1String(NigmaTrackingC)));
}

} // namespace

class TestRefererTemplates : public QObject
{
    Q_OBJECT

private slots:
    void init() { Clock::setFixed(FixedTime); }
    void cleanup() { Clock::setFixed({}); }

    void workedExamples_data();
    void workedExamples();
    void pageEdges_data();
    void pageEdges();
    void firstPageForms();
    void hostsAndDomains();
    void keywordEncoding();
    void badPageParts_data();
    void badPageParts();
    void runWritesFileAndLog();
    void ramblerPairingInFile();
    void lengthFilterBoundary_data();
    void lengthFilterBoundary();
    void fileStamps_data();
    void fileStamps();
    void unwritableFolder();
};

void TestRefererTemplates::workedExamples_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("paged");
    QTest::addColumn<QString>("plain");

    const QString google
        = "/search?hl=ru&cp=10&gs_id=11&xhr=t&q=seo+tools&pf=p&sclient=psy-ab&newwindow=1&source=hp&pbx=1";
    const QString rambler = "/search?btnG=%D0%9D%D0%B0%D0%B9%D1%82%D0%B8%21&query=seo+tools";
    const QString yahoo = "/search;_ylt=A;_ylc=B?vc=&p=seo+tools&toggle=1&cop=mss&ei=UTF-8&fr=yfp-t-722";
    QTest::newRow("Google") << Engine::Google << google + "&start=20" << google;
    QTest::newRow("Yandex") << Engine::Yandex << "/yandsearch?&p=2&text=seo+tools&lr=213"
                            << "/yandsearch?text=seo+tools&lr=213";
    QTest::newRow("Mail.Ru") << Engine::MailRu << "/search?q=seo+tools&rch=e&num=10&sf=20"
                             << "/search?q=seo+tools&rch=e&num=10";
    QTest::newRow("Rambler") << Engine::Rambler << rambler + "&page=3&start=21" << rambler;
    QTest::newRow("Yahoo") << Engine::Yahoo << yahoo + "&b=21" << yahoo;
    QTest::newRow("Bing") << Engine::Bing << "/search?q=seo+tools&go=&filt=all&first=21&FORM=PORE"
                          << "/search?q=seo+tools&go=&form=QBLH&filt=all";
    QTest::newRow("Nigma") << Engine::Nigma
                           << "/index.php?startpos=20&s=seo+tools&srt=0&gl=1&yh=1&ms=1&yn=1&rm=1&av=1&ap=1&nm=1&k=C"
                           << "/index.php?&s=seo+tools&srt=0&gl=1&yh=1&ms=1&yn=1&rm=1&av=1&ap=1&nm=1&k=C";
    QTest::newRow("Aport") << Engine::Aport << "/search/?r=seo+tools&That=std&p=2"
                           << "/search/?r=seo+tools&That=std";
}

void TestRefererTemplates::workedExamples()
{
    QFETCH(Engine, engine);
    QFETCH(QString, paged);
    QFETCH(QString, plain);
    QCOMPARE(tail(engine, "seo tools;3"), withTracking(paged));
    QCOMPARE(tail(engine, "seo tools"), withTracking(plain));
}

void TestRefererTemplates::pageEdges_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("page11");
    QTest::addColumn<QString>("page0");
    QTest::addColumn<QString>("pageMinus3");

    QTest::newRow("Google") << Engine::Google << "&start=100"
                            << "&start=-10"
                            << "&start=-40";
    QTest::newRow("Yandex") << Engine::Yandex << "?&p=10&text"
                            << "?&p=-1&text"
                            << "?&p=-4&text";
    QTest::newRow("Mail.Ru") << Engine::MailRu << "&sf=100"
                             << "&sf=-10"
                             << "&sf=-40";
    QTest::newRow("Rambler") << Engine::Rambler << "&page=11&start=101"
                             << "&page=0&start=-11"
                             << "&page=-3&start=-41";
    QTest::newRow("Yahoo") << Engine::Yahoo << "&b=101"
                           << "&b=-11"
                           << "&b=-41";
    QTest::newRow("Bing") << Engine::Bing << "&first=101&FORM=PORE"
                          << "&first=-11&FORM=PORE"
                          << "&first=-41&FORM=PORE";
    QTest::newRow("Nigma") << Engine::Nigma << "?startpos=100&s="
                           << "?startpos=-10&s="
                           << "?startpos=-40&s=";
    QTest::newRow("Aport") << Engine::Aport << "&That=std&p=10"
                           << "&That=std&p=-1"
                           << "&That=std&p=-4";
}

void TestRefererTemplates::pageEdges()
{
    QFETCH(Engine, engine);
    QFETCH(QString, page11);
    QFETCH(QString, page0);
    QFETCH(QString, pageMinus3);
    const QString at11 = tail(engine, "k;11");
    const QString at0 = tail(engine, "k;0");
    const QString atMinus3 = tail(engine, "k;-3");
    QVERIFY2(at11.contains(page11), qPrintable(at11));
    QVERIFY2(at0.contains(page0), qPrintable(at0));
    QVERIFY2(atMinus3.contains(pageMinus3), qPrintable(atMinus3));
    QCOMPARE(tail(engine, "k;2147483647").isEmpty(), false); // no overflow trap at the 32-bit limit
}

void TestRefererTemplates::firstPageForms()
{
    for (Engine engine : AllEngines) {
        if (engine == Engine::Nigma) {
            QCOMPARE(tail(engine, "seo;1"),
                     withTracking("/index.php?startpos=0&s=seo&srt=0&gl=1&yh=1&ms=1&yn=1&rm=1&av=1&ap=1&nm=1&k=C"));
            QVERIFY(!tail(engine, "seo").contains("startpos"));
        } else {
            QCOMPARE(tail(engine, "seo;1"), tail(engine, "seo"));
        }
    }
    QCOMPARE(tail(Engine::Rambler, "seo;+1"), tail(Engine::Rambler, "seo"));
    // The page-number parameter keeps the page part as written.
    QVERIFY(tail(Engine::Rambler, "seo;007").endsWith("&page=007&start=61"));
    // However long it is written: the address is made in room measured beforehand.
    const QString zeros(5000, u'0');
    QVERIFY(tail(Engine::Rambler, "seo;" + zeros + "7").endsWith("&page=" + zeros + "7&start=61"));
}

void TestRefererTemplates::hostsAndDomains()
{
    const Zones ua{"com.ua", "ua"};
    const Zones com{"com", "com"};
    QVERIFY(address(Engine::Google, "k", ua).startsWith("http://www.google.com.ua/search?"));
    QCOMPARE(siteDomain(Engine::Google, ua), "google.com.ua");
    QVERIFY(address(Engine::Yandex, "k", ua).endsWith("&lr=20221"));
    QVERIFY(address(Engine::Yandex, "k", com).startsWith("http://yandex.com/yandsearch?"));
    QVERIFY(address(Engine::Yandex, "k", com).endsWith("&lr=213"));
    QCOMPARE(siteDomain(Engine::Yandex, com), "yandex.com");
    for (Engine engine : AllEngines) {
        QVERIFY(siteDomain(engine, {}).startsWith(checkBoxCaption(engine)));
        QVERIFY(searchHost(engine, {}).endsWith(siteDomain(engine, {}).section('.', -1)));
    }
    QCOMPARE(searchHost(Engine::Nigma, {}), siteDomain(Engine::Nigma, {}));
    QCOMPARE(searchHost(Engine::Aport, {}), siteDomain(Engine::Aport, {}));
}

void TestRefererTemplates::keywordEncoding()
{
    QCOMPARE(tail(Engine::Aport, "a&b=c?d"), "/search/?r=a&b=c?d&That=std");
    QCOMPARE(tail(Engine::Aport, QString::fromUtf8("Привет")),
             "/search/?r=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82&That=std");
    QCOMPARE(tail(Engine::Aport, " seo "), "/search/?r=+seo+&That=std");
    QCOMPARE(tail(Engine::Aport, ""), "/search/?r=&That=std");
    QCOMPARE(tail(Engine::Aport, ";4"), "/search/?r=&That=std&p=3");
}

void TestRefererTemplates::badPageParts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shownPage");
    QTest::newRow("letters") << "K;abc"
                             << "\"abc\"";
    QTest::newRow("empty") << "K;"
                           << "\"\"";
    QTest::newRow("two pages") << "K;5;7"
                               << "\"5;7\"";
    QTest::newRow("beyond 32 bits") << "K;99999999999"
                                    << "\"99999999999\"";
    QTest::newRow("just above int max") << "K;2147483648"
                                        << "\"2147483648\"";
    QTest::newRow("blank") << "K; 5"
                           << "\" 5\"";
    QTest::newRow("sign only") << "K;-"
                               << "\"-\"";
}

void TestRefererTemplates::badPageParts()
{
    QFETCH(QString, line);
    QFETCH(QString, shownPage);
    QTemporaryDir dir;
    const KeywordList keywords({"first;2", line, "third"});
    RunOptions options;
    options.folder = dir.path();
    QString log;
    try {
        GenRefs(Engine::Google, keywords, options, log);
        QFAIL("the run went through");
    } catch (const Error &e) {
        QVERIFY2(e.text().contains("2") && e.text().contains(shownPage), qPrintable(e.text()));
    }
    QCOMPARE(log.count('\n'), 1); // the line before the bad one was logged
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestRefererTemplates::runWritesFileAndLog()
{
    QTemporaryDir dir;
    const KeywordList keywords({"seo tools;3", "", QString::fromUtf8("окна")});
    RunOptions options;
    options.folder = dir.path();
    options.locale = Russian;
    options.withoutHttp = true;
    QString log = "before\n";
    const QString path = GenRefs(Engine::Aport, keywords, options, log);

    QCOMPARE(path, dir.path() + QDir::separator() + "aport.ru[14-05-33_14.12.2012].txt");
    QCOMPARE(TestFiles::bytes(path),
             QByteArray("aport.ru/search/?r=seo+tools&That=std&p=2\r\n"
                        "aport.ru/search/?r=&That=std\r\n"
                        "aport.ru/search/?r=%D0%BE%D0%BA%D0%BD%D0%B0&That=std\r\n"));
    QCOMPARE(log,
             QString::fromUtf8("before\n"
                               "[14.12.2012 14:05:33] Aport: Реферер для ключевого слова \"seo tools\" сгенерирован.\n"
                               "[14.12.2012 14:05:33] Aport: Реферер для ключевого слова \"\" сгенерирован.\n"
                               "[14.12.2012 14:05:33] Aport: Реферер для ключевого слова \"окна\" сгенерирован.\n"));

    // The same stamp again never replaces a file: the later runs get " (2)", " (3)". An empty list
    // gives an empty file.
    QString ignored;
    const QByteArray first = TestFiles::bytes(path);
    const QString stem = dir.path() + QDir::separator() + "aport.ru[14-05-33_14.12.2012]";
    QCOMPARE(GenRefs(Engine::Aport, KeywordList(QStringList()), options, ignored), stem + " (2).txt");
    QCOMPARE(GenRefs(Engine::Aport, KeywordList({"k"}), options, ignored), stem + " (3).txt");
    QCOMPARE(TestFiles::bytes(path), first);
    QCOMPARE(TestFiles::bytes(stem + " (2).txt"), QByteArray());
    QCOMPARE(TestFiles::bytes(stem + " (3).txt"), QByteArray("aport.ru/search/?r=k&That=std\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void TestRefererTemplates::ramblerPairingInFile()
{
    QTemporaryDir dir;
    RunOptions options;
    options.folder = dir.path();
    QString log;
    const QByteArrayList lines
        = TestFiles::bytes(GenRefs(Engine::Rambler, KeywordList({"k;5", "k", "k;1"}), options, log)).split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].endsWith("&query=k&page=5&start=41\r"));
    QVERIFY(lines[1].endsWith("&query=k\r"));
    QCOMPARE(lines[2], lines[1]);
}

void TestRefererTemplates::lengthFilterBoundary_data()
{
    QTest::addColumn<bool>("withoutHttp");
    QTest::newRow("with scheme") << false;
    QTest::newRow("without scheme") << true;
}

void TestRefererTemplates::lengthFilterBoundary()
{
    QFETCH(bool, withoutHttp);
    const qsizetype base = address(Engine::Google, "").size();
    const QString fits(MaxAddressLength - base, 'a');
    const QString tooLong(MaxAddressLength - base + 1, 'b');
    QCOMPARE(address(Engine::Google, fits).size(), 250);

    QTemporaryDir dir;
    RunOptions options;
    options.folder = dir.path();
    options.lengthFilter = true;
    options.withoutHttp = withoutHttp;
    QString log;
    const QByteArray bytes
        = TestFiles::bytes(GenRefs(Engine::Google, KeywordList({tooLong, fits, tooLong}), options, log));
    QByteArray expected = address(Engine::Google, fits).toLatin1() + "\r\n";
    if (withoutHttp)
        expected.remove(0, 7);
    QCOMPARE(bytes, expected);
    QCOMPARE(log.count('\n'), 3);

    // Every address dropped: the file is still written, empty.
    QCOMPARE(TestFiles::bytes(GenRefs(Engine::Google, KeywordList({tooLong}), options, log)), QByteArray());
}

void TestRefererTemplates::fileStamps_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("Russian") << Russian << "[14-05-33_14.12.2012]";
    QTest::newRow("US: slashes replaced")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "[2-05-33 PM_12-14-2012]";
    QTest::newRow("C") << QLocale::c() << "[14-05-33_14 Dec 2012]";
}

void TestRefererTemplates::fileStamps()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, stamp);
    QCOMPARE(GetDateSaveFile(FixedTime, locale), stamp);

    QTemporaryDir dir;
    RunOptions options;
    options.folder = dir.path();
    options.locale = locale;
    options.zones.google = "com.ua";
    QString log;
    const QString path = GenRefs(Engine::Google, KeywordList({"k"}), options, log);
    QCOMPARE(QFileInfo(path).fileName(), "google.com.ua" + stamp + ".txt");
    QVERIFY(QFile::exists(path));
}

void TestRefererTemplates::unwritableFolder()
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString &folder : {dir.filePath("plain/below"), dir.filePath("missing"), QStringLiteral("/proc/sys")}) {
        RunOptions options;
        options.folder = folder;
        QString log;
        try {
            GenRefs(Engine::Bing, KeywordList({"k"}), options, log);
            QFAIL(qPrintable("written into " + folder));
        } catch (const Error &e) {
            QVERIFY2(e.text().contains(QDir::toNativeSeparators(folder)), qPrintable(e.text()));
        }
    }
}

QTEST_GUILESS_MAIN(TestRefererTemplates)
#include "tst_referertemplates.moc"
