// sitelark-cli's commands that do without the page engine, run as processes: their output equals
// what the windows' logic gives for the same input; bad usage ends with 2, a failed operation with 1,
// Ctrl+C with 130 and no file left behind.
#include "clirun.h"
#include "gzipdata.h"
#include "localserver.h"
#include "testfiles.h"

#include "base/linkentry.h"
#include "base/urlcodec.h"
#include "referer/keywordtext.h"
#include "referer/refererrun.h"
#include "tools/maskfinder.h"
#include "tools/sitemapscan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using CliRun::run;
using Referer::Engine;

namespace {

// The lines of standard input as the codec commands take them: LF ends a line, a CR before it
// goes with it, the last line needs no LF.
QList<QByteArray> inputLines(const QByteArray &input)
{
    // split() returns one empty item for empty input, so constLast() always has something to look
    // at and removing that item leaves no lines. "a\n\n" splits into "a", "" and "", of which just
    // the last goes: the result is "a" and one empty line.
    QList<QByteArray> lines = input.split('\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        // A single CR is dropped per line, so CRs further in stay data. "a\rb\r\nc\r\r\n\r"
        // becomes "a\rb", "c\r" and an empty line: the final "\r" has no LF after it, yet it
        // counts as a line and loses its CR too.
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

QStringList entryTexts(const QList<LinkEntry> &entries)
{
    QStringList texts;
    for (const LinkEntry &entry : entries)
        texts << entry.text;
    return texts;
}

// Hidden entries are listed as well, so a leftover whose name begins with a dot cannot escape the
// checks that count files. A folder that does not exist gives an empty list, which lets callers
// ask about an output folder without knowing whether the run made it.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

#ifdef Q_OS_LINUX
// The process handles Ctrl+C: its handler is in place.
bool catchesInterrupt(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // SigCgt is a hexadecimal mask in which signal n has bit n - 1. With SIGINT being 2, a
        // mask of 0000000000000002 shifted right by 1 leaves 1, so the handler is there. mid(7)
        // skips "SigCgt:" and trimmed() takes the tab that follows.
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1;
    }
    return false;
}
#endif

// The effective user decides, since that is what the kernel checks permissions against. Elsewhere
// than on Unix the answer is false, so the read-only folder test is not skipped there.
bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

// Qt Test calls initTestCase() once before the other slots, and the _data slots rely on that: they
// build their rows from m_server's addresses and from files in m_dir. Each test then starts the
// program in a process of its own and compares exit status, output and messages. Expected values
// come from calling the program's own logic in this process or are spelled out in the rows. Tests
// that write output use a temporary folder of their own, so the shared files stay as
// initTestCase() left them.
class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    LocalServer m_server;
    // The uncompressed sitemap behind each form the tests read: plain and gzip, from a file and
    // over HTTP. sitemap() works out its expected links from these bytes. An entry with a
    // five-digit number takes 58 bytes here and 35 in the output, so 40000 of them make over 2 MB
    // of input and over 1 MB of output.
    QByteArray m_sitemap;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The first entries hold the special cases: two <url> elements on one line, an escaped
        // ampersand and a Cyrillic address. "catalogue" occurs in some addresses and not in
        // others, so the mask rows have something to keep and something to drop.
        m_sitemap = "<?xml version=\"1.0\"?>\r\n<urlset>\r\n<url><loc>http://a.test/</loc></url>\r\n"
                    "<url><loc>http://a.test/catalogue/1</loc></url><url><loc>http://a.test/b?x=1&amp;y</loc>"
                    "</url>\r\n<url><loc>http://сайт.рф/страница</loc></url>\r\n";
        // Enough more for a file and an output of more than a megabyte each.
        for (int i = 0; i < 40000; ++i)
            m_sitemap += "<url><loc>http://a.test/catalogue/page-" + QByteArray::number(i) + "</loc></url>\r\n";
        m_sitemap += "</urlset>\r\n";
        m_server.serve("/sitemap.xml", m_sitemap.toStdString(), "application/xml");
        m_server.serve("/sitemap.xml.gz", GzipData::compress(m_sitemap).toStdString(), "application/gzip");
        // The target of the redirect is a good sitemap. The "redirect" row of sitemapFails can
        // therefore fail for no other reason than the redirect itself.
        m_server.server().Get(
            "/moved.xml", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/sitemap.xml"); });
        QVERIFY(TestFiles::write(path("sitemap.xml"), m_sitemap));
        QVERIFY(TestFiles::write(path("sitemap.xml.gz"), GzipData::compress(m_sitemap)));
        // The fixed part of a gzip header takes 10 bytes, so the first 30 bytes still look like
        // gzip, but the compressed data breaks off. The reader has to notice this while unpacking.
        QVERIFY(TestFiles::write(path("damaged.xml.gz"), GzipData::compress(m_sitemap).left(30)));
        // The keyword is on the second line on purpose: a run with an empty first line is refused
        // as having no keywords. The language rows use this to get a message from the run itself
        // instead of from the option parser.
        QVERIFY(TestFiles::write(path("first-line-empty.txt"), "\nseo\n"));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("program") << QStringList{"--help"}
                                 << QStringList{"links", "sitemap", "referers", "encode", "decode", "mask", "thematic"};
        QTest::newRow("command") << QStringList{"referers", "--help"}
                                 << QStringList{"Usage: sitelark-cli referers", "--engines", "--google-zone",
                                                "--max250"};
        QTest::newRow("engine command") << QStringList{"links", "--help"}
                                        << QStringList{"Usage: sitelark-cli links", "--classes", "--timeout"};
        // The expected text includes the line feed, so it ties down the end of the line as well as
        // both numbers. A change of version or update channel has to be made here too.
        QTest::newRow("version") << QStringList{"--version"}
                                 << QStringList{QStringLiteral("sitelark-cli 1.2 (update channel 120.1)\n")};
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shown);
        const CliRun::Result result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        for (const QString &text : shown)
            QVERIFY2(QString::fromUtf8(result.out).contains(text), qPrintable(text + u'\n' + result.out));
    }

    // The usage line names the arguments that the help lists, in their order.
    void usageNamesTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("program") << QStringList{"--help"} << QStringList{"COMMAND"};
        QTest::newRow("links") << QStringList{"links", "--help"} << QStringList{"URL"};
        QTest::newRow("sitemap") << QStringList{"sitemap", "--help"} << QStringList{"SOURCE"};
        QTest::newRow("mask") << QStringList{"mask", "--help"} << QStringList{"LINK1", "LINK2"};
        QTest::newRow("thematic") << QStringList{"thematic", "--help"} << QStringList{"QUERY"};
        QTest::newRow("referers") << QStringList{"referers", "--help"} << QStringList();
        QTest::newRow("decode") << QStringList{"decode", "--help"} << QStringList();
    }
    void usageNamesTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, names);
        const CliRun::Result result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = QString::fromUtf8(result.out).split(u'\n');
        QString usage = lines.constFirst();
        // For {"--help"} the start is "Usage: sitelark-cli ", for {"mask", "--help"} it is "Usage:
        // sitelark-cli mask ". What follows, such as "[options] LINK1 LINK2", holds the argument
        // names once "[options]" is taken out.
        const QString start
            = "Usage: sitelark-cli " + (arguments.size() > 1 ? arguments.constFirst() + u' ' : QString());
        QVERIFY2(usage.startsWith(start), qPrintable(usage));
        usage = usage.mid(start.size());
        QStringList used = usage.split(u' ', Qt::SkipEmptyParts);
        used.removeAll("[options]");
        QStringList listed;
        const qsizetype section = lines.indexOf("Arguments:");
        // Without an "Arguments:" heading section is -1 and the loop does not start, which is the
        // expected case for referers and decode. Otherwise it takes the first word of each line
        // until one is not indented by two spaces. An indented continuation line of a long
        // description would be taken for a name as well, so the descriptions must fit on their
        // lines.
        for (qsizetype i = section + 1; section >= 0 && i < lines.size() && lines.at(i).startsWith("  "); ++i)
            listed << lines.at(i).trimmed().section(u' ', 0, 0);
        QCOMPARE(used, names);
        QCOMPARE(listed, names);
    }

    // English under any locale but a Russian one, Russian under that: help, messages and Qt's own
    // texts alike, in both programs.
    void language_data()
    {
        QTest::addColumn<QStringList>("locale"); // variables set on top of an environment without any
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("notShown");
        const QStringList c{"LANG=C"};
        const QStringList ru{"LANG=ru_RU.UTF-8"};
        QTest::newRow("help, C") << c << QStringList{"--help"} << 0
                                 << QStringList{"Usage: sitelark-cli [options] COMMAND",
                                                "Sitelark's tools on the command line.",
                                                "Commands:", "Lists the links of a page"}
                                 << "";
        QTest::newRow("help, Russian") << ru << QStringList{"--help"} << 0
                                       << QStringList{"Использование: sitelark-cli [параметры] COMMAND",
                                                      "Инструменты Sitelark в командной строке.",
                                                      "Команды:", "Выводит ссылки страницы", "Выполняемая команда"}
                                       << "Lists the links";
        // LANG and LC_MESSAGES disagree here, and the variable for messages has to win. A program
        // that looked at LANG alone would answer in English and fail on both the shown and the
        // unwanted text.
        QTest::newRow("command help, Russian messages only")
            << QStringList{"LANG=C", "LC_MESSAGES=ru_RU.UTF-8"} << QStringList{"referers", "--help"} << 0
            << QStringList{"sitelark-cli referers", "Поисковики через запятую", "--pages <ОТ-ДО>"} << "The engines";
        QTest::newRow("engine program's help, Russian")
            << ru << QStringList{"links", "--help"} << 0 << QStringList{"sitelark-cli links", "Адрес страницы."}
            << "The page's address";
        // A language without a translation has to fall back to English. The test's check for
        // Cyrillic letters applies to this row too, since its locale is not ru_RU.
        QTest::newRow("engine program's help, other language")
            << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"thematic", "--help"} << 0
            << QStringList{"Usage: sitelark-cli thematic", "The search query.", "(10 by"} << "";
        QTest::newRow("unknown command, C") << c << QStringList{"spider"} << 2
                                            << QStringList{"sitelark-cli: unknown command 'spider'\n"
                                                           "Try 'sitelark-cli --help'.\n"}
                                            << "";
        QTest::newRow("unknown command, Russian")
            << ru << QStringList{"spider"} << 2
            << QStringList{"sitelark-cli: неизвестная команда «spider»\nПопробуйте «sitelark-cli --help».\n"}
            << "unknown";
        QTest::newRow("parser's message, Russian")
            << ru << QStringList{"encode", "--bogus"} << 2 << QStringList{"sitelark-cli: encode: ", "bogus"}
            << "Unknown option";
        QTest::newRow("bad pages, Russian")
            << ru << QStringList{"referers", "--engines", "all", "--keywords", "k", "--out", "o", "--pages", "5-2"} << 2
            << QStringList{"неверное значение --pages «5-2»", "ОТ не больше ДО"} << "bad";
        // The usage is complete, so the parser has nothing to object to and the message comes from
        // the referer run. That message has a translation source of its own, hence separate rows
        // for C and Russian, both with status 1 instead of 2.
        const QStringList noKeywords{"referers", "--engines", "google", "--keywords", path("first-line-empty.txt"),
                                     "--out",    path("out")};
        QTest::newRow("the run's message, C") << c << noKeywords << 1 << QStringList{"no keywords given"} << "";
        QTest::newRow("the run's message, Russian")
            << ru << noKeywords << 1 << QStringList{"sitelark-cli: referers: ", "Укажите ключевые слова!"}
            << "keywords";
        QTest::newRow("the sitemap reader's message, C")
            << c << QStringList{"sitemap", path("missing.xml")} << 1 << QStringList{"Cannot open "} << "";
        QTest::newRow("the sitemap reader's message, Russian") << ru << QStringList{"sitemap", path("missing.xml")} << 1
                                                               << QStringList{"Не удалось открыть "} << "Cannot open";
        QTest::newRow("engine program's message, Russian")
            << ru << QStringList{"thematic", "seo", "--depth", "0"} << 2
            << QStringList{"sitelark-cli: thematic: Глубина поиска не может быть равна 0"} << "depth";
    }
    void language()
    {
        QFETCH(QStringList, locale);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, shown);
        QFETCH(QString, notShown);
        // The environment starts from the system's, so whatever else the program needs to start is
        // kept. The four variables are cleared first because LC_ALL outranks LC_MESSAGES, which
        // outranks LANG, and LANGUAGE can override the choice of translation: one left over from
        // the user's session would decide the result instead of the row.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        // Splitting at the first '=' turns "LC_MESSAGES=ru_RU.UTF-8" into the name and its value.
        // An '=' further on would stay part of the value.
        for (const QString &setting : locale)
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        const CliRun::Result result = run(arguments, {}, environment);
        QCOMPARE(result.exitCode, exitCode);
        const QString text = QString::fromUtf8(exitCode == 0 ? result.out : result.err);
        for (const QString &part : shown)
            QVERIFY2(text.contains(part), qPrintable(part + u'\n' + text));
        // An empty notShown means that the row has nothing to exclude. The condition is necessary,
        // because contains() is true for an empty string and the check would fail on any text.
        if (!notShown.isEmpty())
            QVERIFY2(!text.contains(notShown), qPrintable(text));
        // One language: English output holds no Cyrillic letter.
        if (!locale.join(u' ').contains("ru_RU"))
            QVERIFY2(
                std::none_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }),
                qPrintable(text));
    }

    // Every text of the catalogues has its translation, with the same placeholders.
    void catalogueComplete_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("Russian") << "sitelark/cli/sitelark-cli_ru.ts";
        QTest::newRow("English of the referer run") << "sitelark/referer/sitelark-referer_en.ts";
        QTest::newRow("English of the page loads") << "sitelark/browser/sitelark-browser_en.ts";
        QTest::newRow("English of the thematic run") << "sitelark/thematic/sitelark-thematic_en.ts";
        QTest::newRow("English of the site crawl") << "sitelark/crawl/sitelark-crawl_en.ts";
        QTest::newRow("English of the backlink check") << "sitelark/backlinks/sitelark-backlinks_en.ts";
    }
    void catalogueComplete()
    {
        QFETCH(QString, catalogue);
        QFile file(QStringLiteral(SITELARK_SOURCE_DIR "/") + catalogue);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString source;
        int messages = 0;
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        // The placeholders are compared sorted, because a translation may change the word order:
        // "%1 of %2" and "%2: %1" both give %1, %2. Repeated ones count, so a text using %1 twice
        // does not match one using it once. The pattern takes a single digit, so %10 would be seen
        // as %1.
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &m : placeholder.globalMatch(text))
                found << m.captured();
            found.sort();
            return found;
        };
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"source") {
                // A message has its source before its translation, so source always belongs to the
                // translation that is checked next and can name it in a failure.
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                // A finished translation has no type attribute. Qt Linguist sets one on entries
                // that are unfinished or no longer in use, so either kind left in a catalogue
                // fails here, even with text in it.
                QVERIFY2(xml.attributes().value("type").isEmpty(), qPrintable(source));
                // readElementText() accepts plain text only. A child element, as used for plural
                // forms, raises a reader error, so a catalogue with such messages fails until this
                // test learns to read them.
                const QString translation = xml.readElementText();
                QVERIFY2(!translation.isEmpty(), qPrintable(source));
                QCOMPARE(placeholders(translation), placeholders(source));
                ++messages;
            }
        }
        // The loop also ends when the XML is malformed, so a broken file would pass with the
        // messages read up to that point.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A catalogue in which no message was found would otherwise pass without having been
        // checked at all.
        QVERIFY(messages > 0);
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        // A complete command except for --engines; the rows add the engines and one mistake. The
        // tests create no k.txt, so status 2 instead of 1 also shows that the options are judged
        // before the keyword file is opened.
        const QStringList referers{"referers", "--keywords", "k.txt", "--out", "o"};
        QTest::newRow("no command") << QStringList() << "no command";
        QTest::newRow("unknown command") << QStringList{"spider"} << "spider";
        QTest::newRow("unknown option") << QStringList{"encode", "--bogus"} << "bogus";
        QTest::newRow("option without its value") << QStringList{"sitemap", "s.xml", "--mask"} << "mask";
        QTest::newRow("missing argument") << QStringList{"mask", "http://a.test/"} << "LINK2";
        QTest::newRow("extra argument") << QStringList{"mask", "a", "b", "c"} << "'c'";
        QTest::newRow("missing source") << QStringList{"sitemap"} << "SOURCE";
        QTest::newRow("missing --engines") << referers << "--engines";
        QTest::newRow("missing --out") << QStringList{"referers", "--engines", "all", "--keywords", "k.txt"} << "--out";
        // One name in the list is good. A single unknown name must still refuse the whole command
        // instead of running the engines that are known.
        QTest::newRow("unknown engine") << referers + QStringList{"--engines", "google,altavista"} << "altavista";
        QTest::newRow("empty engine list") << referers + QStringList{"--engines", ""} << "--engines";
        QTest::newRow("pages not a range") << referers + QStringList{"--engines", "all", "--pages", "3"} << "'3'";
        QTest::newRow("pages past the boxes")
            << referers + QStringList{"--engines", "all", "--pages", "1-30001"} << "1-30001";
        QTest::newRow("first page 0") << referers + QStringList{"--engines", "all", "--pages", "0-5"} << "0-5";
        QTest::newRow("pages the wrong way round")
            << referers + QStringList{"--engines", "all", "--pages", "5-2"} << "5-2";
        // "ua" is accepted for Yandex in referers_data, where Google's zone is "com.ua". The two
        // lists of zones are separate, and this row fails if they are ever checked as one.
        QTest::newRow("zone of the other engine")
            << referers + QStringList{"--engines", "all", "--google-zone", "ua"} << "google-zone";
    }
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const CliRun::Result result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.out.isEmpty());
        // The named part ties the message to the mistake of the row. Without it, a command refused
        // for some different reason would pass just as well.
        QVERIFY2(result.errText().startsWith("sitelark-cli: ") && result.errText().contains(named),
                 result.err.constData());
        QVERIFY(result.errText().contains("--help"));
    }

    void codec_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        // One text for both escape sets: Cyrillic, characters with a meaning in a query, a literal
        // percent sign, an empty line in the middle and a last line without LF.
        const QByteArray text = QString::fromUtf8("Привет мир\nq=окна&p=2\n-~+%\n\nseo tools").toUtf8();
        QTest::newRow("encode") << "encode" << QStringList() << text;
        QTest::newRow("encode, query set") << "encode" << QStringList{"--query"} << text;
        QTest::newRow("encode CR LF lines") << "encode" << QStringList() << QByteArray("a b\r\nc&d\r\n");
        QTest::newRow("encode CRs inside lines") << "encode" << QStringList() << QByteArray("a\rb\r\nc\r\r\n\r");
        QTest::newRow("decode CRs inside lines") << "decode" << QStringList() << QByteArray("a\rb%0D\r\nc\r\r\n\r");
        QTest::newRow("encode nothing") << "encode" << QStringList() << QByteArray();
        QTest::newRow("encode bytes that are not UTF-8") << "encode" << QStringList() << QByteArray("\xff\xd0 x\n");
        QTest::newRow("decode") << "decode" << QStringList()
                                << QByteArray("%D0%9F%D1%80%D0%B8+%d0%bc%D0%B8%D1%80\nq%3D1&x=%zz%4z%z4\n\n+%2B");
        QTest::newRow("decode to what is not UTF-8") << "decode" << QStringList() << QByteArray("%FF%D0x\n%C3%A9\n");
        // Valid sequences at the limits of UTF-8 stand next to invalid neighbours, so a check that
        // is off by one shows. %ED%9F%BF is U+D7FF, the last character before the surrogates,
        // while %ED%A0%80 would be the first surrogate and is not allowed. The later lines break
        // off within a sequence, at the end of a line and after plain text.
        QTest::newRow("decode to forms that are not UTF-8 and to those at its edges")
            << "decode" << QStringList()
            << QByteArray("%C0%AF\n%C2%80%DF%BF\n%E0%9F%BF\n%E0%A0%80\n%ED%A0%80\n%ED%9F%BF\n%EF%BF%BF\n"
                          "%F0%8F%BF%BF\n%F0%90%80%80\n%F4%8F%BF%BF\n%F4%90%80%80\n%F5%80%80%80\n%E2%82\n"
                          "%D0\n%80\nabcdefgh%D0%BFabcdefg%F0%9F%98\n");
        QTest::newRow("decode a short escape at the end") << "decode" << QStringList() << QByteArray("ab%4\r\n%");
        QTest::newRow("decode nothing") << "decode" << QStringList() << QByteArray();
        // The length has to be given, because a QByteArray made from the literal alone would end
        // at the zero byte, after "a". The 14 bytes are 6 before the first LF, the LF, 6 for the
        // two escapes and the last LF.
        QTest::newRow("decode a byte 0 in a line") << "decode" << QStringList() << QByteArray("a\0b%41\n%D0%BF\n", 14);

        // More than the pieces input is read and output sent in: lines that run across them, and
        // lines longer than a piece, the longest growing threefold (escapes; replacement
        // characters for bytes that are not UTF-8).
        const QByteArray word = QString::fromUtf8("окна ").toUtf8();
        QByteArray lines;
        QByteArray escapedLines;
        QByteArray lfLines; // converted a piece at a time, not line by line
        QByteArray escapedLfLines;
        // The word has 9 bytes, four letters of two bytes and a space, so the lines run from 0 to
        // 96 * 9 = 864 bytes. Such uneven lengths put the borders between pieces at varying
        // places: within a line, a character or an escape. In the mixed inputs every fifth line
        // ends with CR LF, beginning with the first.
        for (int i = 0; lines.size() < 3 << 20; ++i) {
            const QByteArray line = word.repeated(i % 97);
            const QByteArray end = i % 5 ? "\n" : "\r\n";
            lines += line + end;
            lfLines += line + '\n';
            escapedLines += UrlEncode(line, 0) + end;
            escapedLfLines += UrlEncode(line, 0) + '\n';
        }
        QTest::newRow("encode lines across pieces") << "encode" << QStringList() << lines;
        QTest::newRow("encode LF lines across pieces") << "encode" << QStringList() << lfLines;
        QTest::newRow("encode LF lines, query set") << "encode" << QStringList{"--query"} << lfLines + "a=b&c?\n";
        // 400000 * 9 bytes are 3.6 MB without a single LF, so the program has to hold or carry
        // over a line larger than the pieces it reads. This is far below the 256 MB at which
        // endlessInput expects a line to be refused.
        QTest::newRow("encode a line longer than a piece") << "encode" << QStringList() << word.repeated(400000);
        QTest::newRow("decode lines across pieces") << "decode" << QStringList() << escapedLines;
        QTest::newRow("decode LF lines across pieces") << "decode" << QStringList() << escapedLfLines;
        QByteArray oneNotUtf8 = escapedLfLines;
        // The escape goes in just before the first LF found from 1 MB on, so valid lines come both
        // before and after it. A byte FF never occurs in UTF-8, so that one line needs replacement
        // while its neighbours must come out unchanged.
        oneNotUtf8.insert(oneNotUtf8.indexOf('\n', 1 << 20), "%FF");
        QTest::newRow("decode LF lines, one not UTF-8") << "decode" << QStringList() << oneNotUtf8;
        // Bytes that are not UTF-8 become U+FFFD, which takes three bytes, so 3 MB of input grow
        // to about 9 MB of output. The second line repeats the case with an escape and has no line
        // ending.
        QTest::newRow("decode a long line that is not UTF-8")
            << "decode" << QStringList() << QByteArray(3 << 20, '\xff') + "\r\n%FF";
    }
    void codec()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QByteArray expected;
        // The expected output is built line by line, although the program may convert whole pieces
        // at once; both ways have to agree. Empty input has no lines and so expects empty output.
        for (const QByteArray &line : inputLines(input)) {
            if (command == u"encode")
                expected += UrlEncode(line, options.contains("--query") ? 1 : 0);
            else
                expected += QString::fromUtf8(UrlDecode(line)).toUtf8();
            // Each output line ends with a bare LF, whatever ended it in the input: "a b\r\n"
            // loses its CR, and a last line without LF gains one.
            expected += '\n';
        }
        // Megabytes go in while megabytes come out. QProcess keeps the input in its own buffer and
        // serves the pipes in both directions while it waits for the end, so neither side gets
        // stuck on a full pipe.
        const CliRun::Result result = run(QStringList(command) + options, input);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, expected);
        QVERIFY(result.err.isEmpty());
    }

    void mask_data()
    {
        QTest::addColumn<QString>("link1");
        QTest::addColumn<QString>("link2");
        QTest::newRow("one digit differs") << "http://site.test/catalog/item5/page.html"
                                           << "http://site.test/catalog/item7/page.html";
        QTest::newRow("identical") << "http://site.test/a"
                                   << "http://site.test/a";
        QTest::newRow("nothing in common") << "abc"
                                           << "xyz";
        QTest::newRow("Cyrillic") << QString::fromUtf8("http://сайт.рф/раздел/1")
                                  << QString::fromUtf8("http://сайт.рф/раздел/2");
        // The two empty strings are real arguments, so this is valid usage with status 0, unlike
        // the single link in badUsage_data, which ends with 2.
        QTest::newRow("empty") << ""
                               << "";
    }
    void mask()
    {
        QFETCH(QString, link1);
        QFETCH(QString, link2);
        const CliRun::Result result = run({"mask", link1, link2});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, CliRun::lines(MaskFinder::commonParts(link1, link2)));
    }

    void sitemap_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("address") << m_server.url("/sitemap.xml") << QStringList();
        QTest::newRow("gzip address") << m_server.url("/sitemap.xml.gz") << QStringList();
        QTest::newRow("file") << path("sitemap.xml") << QStringList();
        QTest::newRow("gzip file") << path("sitemap.xml.gz") << QStringList();
        QTest::newRow("mask") << m_server.url("/sitemap.xml") << QStringList{"--mask", "catalogue"};
        QTest::newRow("Cyrillic mask") << path("sitemap.xml") << QStringList{"--mask", QString::fromUtf8("сайт")};
        // A mask that keeps nothing is an ordinary result: no output, status 0 and an empty
        // standard error. The message about missing entries belongs to sitemaps that had none to
        // begin with, as in sitemapWithoutEntries.
        QTest::newRow("mask found nowhere") << path("sitemap.xml") << QStringList{"--mask", "zzz"};
        QTest::newRow("empty mask") << path("sitemap.xml") << QStringList{"--mask", ""};
    }
    void sitemap()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, options);
        QList<LinkEntry> expected;
        // The list comes from the plain bytes whatever the source, so an address, a file and their
        // gzip forms must all give the same links. The colour just fills the entry; entryTexts()
        // drops it before the comparison.
        for (const QString &text : SitemapScan::entries(m_sitemap))
            expected.append({text, Colors::Black});
        // --mask is the one option these rows use, so the last item is its value. An empty mask is
        // passed on as well, so keepContaining() decides what it means both here and in the
        // expected result.
        if (options.contains("--mask"))
            LinkEntries::keepContaining(expected, options.last());
        const CliRun::Result result = run(QStringList{"sitemap", source} + options);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, CliRun::lines(entryTexts(expected)));
        QVERIFY2(result.err.isEmpty(), result.err.constData());
    }

    // A sitemap without a single <loc> entry is no failure, but standard error says so.
    void sitemapWithoutEntries_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("empty urlset") << QByteArray("<?xml version=\"1.0\"?>\n<urlset>\n</urlset>\n") << QStringList();
        // The mask does not change the message: it speaks of entries in the source, which are
        // missing before any mask is applied.
        QTest::newRow("a page, not a sitemap")
            << QByteArray("<html><body><a href=\"/x\">x</a></body></html>") << QStringList{"--mask", "x"};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }
    void sitemapWithoutEntries()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        const QString file = path("no-entries.xml");
        QVERIFY(TestFiles::write(file, bytes));
        const CliRun::Result result = run(QStringList{"sitemap", file} + options);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        QCOMPARE(result.errText(), "sitelark-cli: sitemap: " + file + ": no <loc> entry found\n");
    }

    void sitemapFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing file") << path("missing.xml");
        QTest::newRow("damaged gzip file") << path("damaged.xml.gz");
        QTest::newRow("a folder") << m_dir.path();
        // The server inside closedPort() is destroyed when the function returns, which frees its
        // port. The program's connection is then refused at once, without a wait for a timeout.
        QTest::newRow("unreachable address")
            << QStringLiteral("http://127.0.0.1:%1/sitemap.xml").arg(CliRun::closedPort());
        QTest::newRow("redirect") << m_server.url("/moved.xml");
        QTest::newRow("not found") << m_server.url("/missing.xml");
        QTest::newRow("not http") << "ftp://127.0.0.1/sitemap.xml";
    }
    void sitemapFails()
    {
        QFETCH(QString, source);
        const CliRun::Result result = run({"sitemap", source});
        // All of these are failed operations with status 1, not bad usage with 2. That includes
        // the ftp address, which is correct as an argument but cannot be read.
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        // The source appears just as it was given on the command line, so a script can match the
        // message to its argument.
        QVERIFY2(result.errText().startsWith("sitelark-cli: sitemap: " + source + ": "), result.err.constData());
    }

    void referers_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("keywords");
        // The numbers are positions in Referer::AllEngines, in ascending order. The output is
        // expected in that order however the option lists the engines: "Yandex, google" still
        // gives 0, 1. That row also shows that case and the space after the comma do not matter.
        QTest::addColumn<QList<int>>("engines");
        QTest::addColumn<int>("page"); // 0: the lines keep their own pages
        const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
        const QByteArray text = QString::fromUtf8("seo tools;3\nокна\n  spaced  ;11\nq=a&b?\n\nlast;1").toUtf8();
        QTest::newRow("every engine") << QStringList{"--engines", "all"} << text << all << 0;
        QTest::newRow("two engines in any order, other zones")
            << QStringList{"--engines", "Yandex, google", "--google-zone", "com.ua", "--yandex-zone", "ua"} << text
            << QList<int>{0, 1} << 0;
        QTest::newRow("without http, length filter")
            << QStringList{"--engines", "rambler,yahoo,nigma", "--no-http", "--max250"}
            << QByteArray("short;2\n") + QByteArray(200, 'k') + "\nmid" << QList<int>{3, 4, 6} << 0;
        // A range of a single page leaves no choice, so each line gets page 4. The expected run
        // can therefore do the same with withPage() and compare whole files.
        QTest::newRow("pages set") << QStringList{"--engines", "bing,aport,mailru", "--pages", "4-4"} << text
                                   << QList<int>{2, 5, 7} << 4;
        QTest::newRow("UTF-16 file with CR LF")
            << QStringList{"--engines", "google"}
            << QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                              .encode(QString::fromUtf8("окна;2\r\nseo\r\n")))
            << QList<int>{0} << 0;
        // These bytes have no byte order mark and are not valid UTF-8, so the encoding has to be
        // worked out from the content. The expected run decodes them with decodeKeywordFile(), so
        // the command has to arrive at the same text.
        QTest::newRow("Windows-1251 file")
            << QStringList{"--engines", "yandex"} << QByteArray("\xEE\xEA\xED\xE0;2\r\n\xB8\xEB\xEA\xE0\r\n")
            << QList<int>{1} << 0;
    }
    void referers()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, keywords);
        QFETCH(QList<int>, engines);
        QFETCH(int, page);
        QTemporaryDir work;
        const QString keywordFile = work.filePath("keywords.txt");
        QVERIFY(TestFiles::write(keywordFile, keywords));
        const QString out = work.filePath("out"); // made by the run

        // The times just before and after the run limit the stamps that its file names can carry.
        const QDateTime before = QDateTime::currentDateTime();
        const CliRun::Result result = run(QStringList{"referers", "--keywords", keywordFile, "--out", out} + options);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(result.exitCode, 0);

        // The logic's own run on the same lines, in a folder of its own.
        Referer::RunOptions expectedOptions;
        // Reads an option's value from the row's own list, so the expected run follows the same
        // settings as the command. It takes the item after the option's name, so a row must never
        // end with a zone option that lacks its value.
        const auto value = [&](const char *option, const char *fallback) {
            const qsizetype i = options.indexOf(QString::fromLatin1(option));
            return i < 0 ? QString::fromLatin1(fallback) : options.at(i + 1);
        };
        expectedOptions.zones = {value("--google-zone", "ru"), value("--yandex-zone", "ru")};
        expectedOptions.lengthFilter = options.contains("--max250");
        expectedOptions.withoutHttp = options.contains("--no-http");
        QTemporaryDir expectedDir;
        expectedOptions.folder = expectedDir.path();
        QStringList lines = Referer::keywordLines(Referer::decodeKeywordFile(keywords));
        if (page > 0) {
            for (QString &line : lines)
                line = Referer::withPage(line, page);
        }
        const Referer::KeywordList keywordList(lines);
        std::set<QString> stamps; // every stamp the run may have given its files
        // The steps are whole seconds but the start has a fraction, so a second is added on both
        // sides. With before at 5.9 s and after at 6.1 s, steps from before alone would stop at
        // 5.9 and miss second 6; from 4.9 to 7.1 they cover 4, 5 and 6.
        for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1))
            stamps.insert(Referer::GetDateSaveFile(t, expectedOptions.locale));

        QStringList listed;
        for (int index : engines) {
            const Engine engine = Referer::AllEngines[size_t(index)];
            QString log;
            // GenRefs() writes its file into expectedDir and returns the path. The comparison is
            // thus between two finished files, which includes their encoding and line ends.
            const QString expectedFile = Referer::GenRefs(engine, keywordList, expectedOptions, log);
            const QString domain = Referer::siteDomain(engine, expectedOptions.zones);
            QStringList made = fileNames(out);
            made.removeIf(
                [&](const QString &name) { return !name.startsWith(domain + u'[') || !name.endsWith(".txt"); });
            QCOMPARE(made.size(), 1);
            // A name is the site's domain, the stamp beginning with '[' and ".txt". Cutting off
            // the domain and the last 4 characters leaves the stamp. A name with " (2)" would not
            // be found among the stamps, so this also proves that the run used the plain name in a
            // new folder.
            const QString stamp = made.constFirst().mid(domain.size()).chopped(4);
            QVERIFY2(stamps.count(stamp), qPrintable(made.constFirst()));
            QCOMPARE(TestFiles::bytes(QDir(out).filePath(made.constFirst())), TestFiles::bytes(expectedFile));
            listed << QDir::toNativeSeparators(QDir(out).filePath(made.constFirst()));
        }
        QCOMPARE(fileNames(out).size(), engines.size()); // nothing else: no staging folder, no partial file
        QCOMPARE(result.out, CliRun::lines(listed));
        QVERIFY(result.err.isEmpty()); // no progress when standard error is not a terminal
    }

    void referersFail_data()
    {
        QTest::addColumn<QByteArray>("keywords");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("named"); // besides the keyword file
        QTest::addColumn<QString>("message");
        // The first line is good, so the mistake is met after valid input. The message has to give
        // the line's number counted from 1, its text and the part that is wrong, and no file made
        // from the good line may remain.
        QTest::newRow("page part not a number")
            << QByteArray("fine;2\nbad;x2\n") << "out"
            << ""
            << "generation stopped: line 2 \"bad;x2\": the page number \"x2\" is not a whole number";
        QTest::newRow("first line empty") << QByteArray("\nseo\n") << "out"
                                          << ""
                                          << "no keywords given";
        QTest::newRow("folder under a file") << QByteArray("seo\n") << "keywords.txt/out"
                                             << "keywords.txt/out"
                                             << "cannot write";
        // The run makes the last folder of the path, as referers() shows, but not its parents.
        // "new" does not exist here, so the run has to fail and must not leave "new" behind.
        QTest::newRow("folder two levels down") << QByteArray("seo\n") << "new/out"
                                                << "new/out"
                                                << "cannot write";
    }
    void referersFail()
    {
        QFETCH(QByteArray, keywords);
        QFETCH(QString, out);
        QFETCH(QString, named);
        QFETCH(QString, message);
        QTemporaryDir work;
        const QString keywordFile = work.filePath("keywords.txt");
        QVERIFY(TestFiles::write(keywordFile, keywords));
        const CliRun::Result result
            = run({"referers", "--engines", "google,yandex", "--keywords", keywordFile, "--out", work.filePath(out)});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        const QString shown = named.isEmpty() ? keywordFile : work.filePath(named);
        QVERIFY2(result.errText().startsWith("sitelark-cli: referers: " + QDir::toNativeSeparators(shown) + ": "),
                 result.err.constData());
        QVERIFY2(result.errText().contains(message), result.err.constData());
        const QStringList left = fileNames(work.path());
        // Two outcomes are fine: the output folder was never made, or it was made and is empty.
        // The check after this one covers the second and also holds for a folder that does not
        // exist.
        QVERIFY2(left == QStringList({"keywords.txt"}) || left == QStringList({"keywords.txt", "out"}),
                 qPrintable(left.join(u' ')));
        QVERIFY(fileNames(work.filePath("out")).isEmpty());
    }

    void referersMissingKeywordFile()
    {
        QTemporaryDir work;
        const QString missing = work.filePath("missing.txt");
        const CliRun::Result result
            = run({"referers", "--engines", "all", "--keywords", missing, "--out", work.filePath("out")});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.errText().contains(QDir::toNativeSeparators(missing)), result.err.constData());
        // The folder must hold nothing at all, so the keyword file has to be read before the
        // output folder is made.
        QVERIFY(fileNames(work.path()).isEmpty());
    }

    void referersReadOnlyFolder()
    {
        // Permission bits do not stop root, so the run would succeed and the test would fail for
        // no fault of the program.
        if (runningAsRoot())
            QSKIP("root writes into a read-only folder; the folder under a file covers the failure");
        QTemporaryDir work;
        const QString keywordFile = work.filePath("keywords.txt");
        QVERIFY(TestFiles::write(keywordFile, "seo\n"));
        const QString out = work.filePath("out");
        QVERIFY(QDir().mkdir(out));
        QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
        const CliRun::Result result = run({"referers", "--engines", "all", "--keywords", keywordFile, "--out", out});
        // Write permission comes back before the first check. A failed check leaves the function
        // at once, and QTemporaryDir could then not delete files remaining in the folder.
        QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.errText().contains(QDir::toNativeSeparators(out)), result.err.constData());
        QVERIFY(fileNames(out).isEmpty());
    }

    // Files of the same names from a run in the same second stay; the run's files get " (2)".
    void referersNeverReplaceAFile()
    {
        QTemporaryDir work;
        const QString keywordFile = work.filePath("keywords.txt");
        QVERIFY(TestFiles::write(keywordFile, "seo\n"));
        const QString out = work.filePath("out");
        QVERIFY(QDir().mkdir(out));
        // A file under every stamp the run may give its file.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList earlier;
        // These are 32 names, from one second before now to 30 seconds after it. Whichever second
        // the run picks within that time, its file name is already taken.
        for (int second = -1; second <= 30; ++second) {
            earlier << "google.ru" + Referer::GetDateSaveFile(now.addSecs(second), Referer::RunOptions().locale)
                    + ".txt";
            QVERIFY(TestFiles::write(QDir(out).filePath(earlier.constLast()), "earlier"));
        }
        const CliRun::Result result = run({"referers", "--engines", "google", "--keywords", keywordFile, "--out", out});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.endsWith(" (2).txt\n"), result.out.constData());
        const QString made = QString::fromUtf8(result.out).trimmed();
        // Without " (2)" the name has to be one of those made above. This proves that the run met
        // a taken name and stepped aside, instead of using a stamp outside the prepared range.
        QVERIFY(earlier.contains(QFileInfo(made).fileName().replace(" (2)", "")));
        Referer::RunOptions options;
        QTemporaryDir expectedDir;
        options.folder = expectedDir.path();
        QString log;
        const QString expected = Referer::GenRefs(Engine::Google, Referer::KeywordList({"seo"}), options, log);
        QCOMPARE(TestFiles::bytes(made), TestFiles::bytes(expected));
        QCOMPARE(fileNames(out).size(), earlier.size() + 1);
        for (const QString &name : earlier)
            QCOMPARE(TestFiles::bytes(QDir(out).filePath(name)), QByteArray("earlier"));
    }

    // Input without end: a keyword file that is a device, a line of the codec that never ends.
    // Each is cut off at its cap with a message, neither exhausts memory nor runs on.
    void endlessInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("keywords from /dev/zero")
            << QStringList{"referers", "--engines", "google", "--keywords", "/dev/zero", "--out", "OUT"}
            << "sitelark-cli: referers: the file \"/dev/zero\" is too large";
        QTest::newRow("encode, a line without end")
            << QStringList{"encode"} << "sitelark-cli: encode: standard input: a line longer than 256 MB";
        QTest::newRow("decode, a line without end")
            << QStringList{"decode"} << "sitelark-cli: decode: standard input: a line longer than 256 MB";
    }
    void endlessInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir work;
        // The temporary folder is not known when the rows are made, so they hold a marker. The
        // pattern is anchored to replace an argument that is exactly "OUT" and leave others that
        // merely contain it.
        arguments.replaceInStrings(QRegularExpression("^OUT$"), work.filePath("out"));
        QProcess process;
        process.setProcessEnvironment(CliRun::englishEnvironment());
        process.setStandardInputFile("/dev/zero");
        process.start(CliRun::program(), arguments);
        // The time limit is part of the test: a program that went on reading would never end by
        // itself, since /dev/zero never reports an end of file.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        // The line was never complete, so nothing of it may have been written before the failure.
        QVERIFY(process.readAllStandardOutput().isEmpty());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith(message), qPrintable(err));
        QVERIFY(fileNames(work.path()).isEmpty() || fileNames(work.filePath("out")).isEmpty());
    }

#ifdef Q_OS_LINUX
    // Output that cannot be written fails the run with a message; a reader that has gone ends it
    // quietly, as command-line tools end.
    void writeFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output"); // "full", "closed" or "gone"
        QTest::newRow("encode to a full disk") << QStringList{"encode"} << "full";
        QTest::newRow("sitemap to a full disk") << QStringList{"sitemap", path("sitemap.xml")} << "full";
        QTest::newRow("version to a full disk") << QStringList{"--version"} << "full";
        QTest::newRow("mask to a closed output")
            << QStringList{"mask", "http://site.test/item1", "http://site.test/item2"} << "closed";
        QTest::newRow("sitemap to a closed output") << QStringList{"sitemap", path("sitemap.xml")} << "closed";
        QTest::newRow("sitemap from an address to a reader that has gone")
            << QStringList{"sitemap", m_server.url("/sitemap.xml")} << "gone";
    }
    void writeFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QProcess process;
        process.setProcessEnvironment(CliRun::englishEnvironment());
        if (output == u"full") {
            // Writing to /dev/full fails with ENOSPC, as on a disk without space. --version is
            // among the rows because even one short line has to be reported when it cannot be
            // written.
            process.setStandardOutputFile("/dev/full");
        } else {
            // The modifier runs in the child between fork and exec, where only async-signal-safe
            // calls are allowed; close, pipe and dup2 are. Anything added here has to keep to
            // that. The string is captured by value, so nothing depends on the test's own
            // variable.
            process.setChildProcessModifier([output] {
                if (output == u"closed") {
                    ::close(STDOUT_FILENO);
                } else {
                    int ends[2];
                    if (pipe(ends) == 0) {
                        // Standard output becomes the writing end of a pipe whose reading end is
                        // closed right after. The program's first write then raises SIGPIPE, just
                        // as when a command such as head has already left the pipeline.
                        dup2(ends[1], STDOUT_FILENO);
                        ::close(ends[0]);
                        ::close(ends[1]);
                    }
                }
            });
        }
        process.start(CliRun::program(), arguments);
        QVERIFY(process.waitForStarted());
        // Only encode reads this line; the other commands leave it. Without input, encode would
        // have nothing to write and no failure to report.
        process.write("a b\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (output == u"gone") {
            // QProcess reports a death by signal as CrashExit. Here that is the wanted end:
            // SIGPIPE stops the program without a message.
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            QCOMPARE(err, QString());
        } else {
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 1);
            const QString reason = output == u"full" ? QString::fromLocal8Bit(std::strerror(ENOSPC))
                                                     : QString::fromLocal8Bit(std::strerror(EBADF));
            // The part between the two fixed ends is left open, because a command puts its name
            // there while --version has none.
            QVERIFY2(err.startsWith("sitelark-cli: ") && err.endsWith("standard output: " + reason + "\n"),
                     qPrintable(err));
        }
    }

    // Ctrl+C, or an end asked for by SIGTERM or SIGHUP, in the middle of a run: status 128 + the
    // signal, and the folder holds nothing of the run.
    void interruptedRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        // The status follows the signal's number: 128 + 2 is 130 for SIGINT, 128 + 15 is 143 for
        // SIGTERM and 128 + 1 is 129 for SIGHUP.
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGHUP") << int(SIGHUP) << 129;
    }
    void interruptedRun()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        QTemporaryDir work;
        const QString keywordFile = work.filePath("keywords.txt");
        QByteArray keywords;
        // The largest number of lines, taken by all the engines, keeps the run busy long enough
        // for the signal to arrive in the middle. The pages go from 1 to 30 and then start again.
        for (int i = 0; i < Referer::MaxRunLines; ++i)
            keywords += "keyword " + QByteArray::number(i) + ";" + QByteArray::number(i % 30 + 1) + "\n";
        QVERIFY(TestFiles::write(keywordFile, keywords));
        const QString out = work.filePath("out");
        QVERIFY(QDir().mkdir(out));
        // The file serves twice. It raises the count that the wait below compares with, so a
        // second entry means that the run has begun, and it shows that the cleanup after the
        // signal spares files from before.
        QVERIFY(TestFiles::write(QDir(out).filePath("earlier.txt"), "kept"));

        QProcess process;
        process.start(CliRun::program(), {"referers", "--engines", "all", "--keywords", keywordFile, "--out", out});
        QVERIFY(process.waitForStarted());
        // The run has begun once its staging folder is there.
        QTRY_VERIFY_WITH_TIMEOUT(fileNames(out).size() > 1, 20000);
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(20000));
        // A normal exit means that the program caught the signal, cleaned up and chose its status
        // itself. Without a handler the signal would kill it, which QProcess reports as CrashExit.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        QCOMPARE(fileNames(out), QStringList({"earlier.txt"}));
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }

    // On a terminal, standard error shows each engine as the run takes it, and the line is cleared
    // at the end.
    void progressOnTerminal()
    {
        // The test holds the master side of a pseudo-terminal and the program gets the slave side
        // as its standard error, so the program finds a real terminal there. O_NOCTTY keeps it
        // from becoming the test's controlling terminal. grantpt() and unlockpt() must succeed
        // before the slave can be opened.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        // ptsname() returns a static buffer that a later call may overwrite, so the name is copied
        // at once; the child's modifier then captures its own copy.
        const QByteArray slaveName = ptsname(master);
        QTemporaryDir work;
        const QString keywordFile = work.filePath("keywords.txt");
        QVERIFY(TestFiles::write(keywordFile, "seo\n"));
        QProcess process;
        process.setChildProcessModifier([slaveName] {
            const int slave = open(slaveName.constData(), O_RDWR | O_NOCTTY);
            dup2(slave, STDERR_FILENO);
        });
        process.start(
            CliRun::program(),
            {"referers", "--engines", "google,aport", "--keywords", keywordFile, "--out", work.filePath("out")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        QByteArray shown;
        char buffer[4096];
        // The master is read after the program has ended, so the little text of two engines waits
        // in the terminal's buffer. Without O_NONBLOCK a read with nothing left could wait for
        // ever; this way the loop ends at the first read that brings no bytes.
        fcntl(master, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        ::close(master);
        QVERIFY2(shown.contains("google.ru (1/2)") && shown.contains("aport.ru (2/2)"), shown.constData());
        // A carriage return and the sequence that erases to the end of the line come last, so the
        // shell's prompt follows on a clean line. Both file paths still go to standard output, one
        // line each.
        QVERIFY2(shown.endsWith("\r\x1b[K"), shown.constData());
        QCOMPARE(process.readAllStandardOutput().count('\n'), 2);
    }

    // Ctrl+C while a command waits for its input.
    void interruptedWhileReading()
    {
        QProcess process;
        process.start(CliRun::program(), {"encode"});
        QVERIFY(process.waitForStarted());
        // The input channel stays open and the text has no LF, so encode can neither finish nor
        // complete a line. It is sure to be waiting when the signal comes, and nothing may have
        // been written by then.
        process.write("partial line without end");
        QVERIFY(process.waitForBytesWritten());
        // Before the handler is in place SIGINT would simply kill the process, and the test would
        // see CrashExit instead of status 130. Having started is not enough, so the test watches
        // the process until the signal is marked as caught.
        QTRY_VERIFY(catchesInterrupt(process.processId()));
        ::kill(pid_t(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }
#endif
};

// This main() sets up a QCoreApplication without a GUI, so the tests run without a display. The
// .moc file included after it is necessary because the Q_OBJECT class is defined in a source file,
// and it has to come after the class.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
