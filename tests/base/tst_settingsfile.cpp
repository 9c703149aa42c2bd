/*
 * Runs IniFile against a real file in a temporary folder, checking both the values it returns and
 * the bytes it leaves on disk. Reading tests put raw bytes in the file and read them through
 * IniFile, while writing tests go the other way or make a full round trip. Colour names and the
 * parsing of integers, on which the typed reads rest, are tested directly as well. Each test and
 * data row starts without a settings file and with the Russian locale.
 */
#include "base/colors.h"
#include "base/convert.h"
#include "base/error.h"
#include "base/inifile.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

using TestFiles::bytes;

// A failed QVERIFY leaves only this helper: the test is marked as failed, but its remaining lines
// still run.
void writeAll(const QString &fileName, const QByteArray &bytes)
{
    QVERIFY(TestFiles::write(fileName, bytes));
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("Settings.ini"));
        // The folder lasts for the whole run, so without this a data row would read what the row
        // before it wrote.
        QFile::remove(m_file);
        // The date tests change the default locale of the process, and this puts it back for
        // whatever runs next.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void missingFileGivesDefaults()
    {
        IniFile ini(m_file);
        QCOMPARE(ini.readString("GenRef", "GenHTTPPt", "C:\\Referer"), QStringLiteral("C:\\Referer"));
        QCOMPARE(ini.readInteger("GenRef", "Do", 101), 101);
        QCOMPARE(ini.readBool("General", "ShowKosh", true), true);
        QCOMPARE(ini.readColor("Options", "Color1", Colors::MenuHighlight), Colors::MenuHighlight);
        QCOMPARE(ini.readDate("Updater", "UpdDate", QDate()), QDate());
        // Reading alone must not create the file, even when each value asked for was missing.
        QVERIFY(!QFile::exists(m_file));
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expectedInteger");
        QTest::addColumn<bool>("expectedBool");

        // Defaults in this table: integer 7, boolean false.
        QTest::newRow("decimal") << QByteArray("[S]\r\nk=42\r\n") << "k" << 42 << true;
        QTest::newRow("negative") << QByteArray("[S]\r\nk=-3\r\n") << "k" << -3 << true;
        // Hexadecimal after a dollar sign: 1 * 16 + 15 = 31.
        QTest::newRow("dollar hex") << QByteArray("[S]\r\nk=$1F\r\n") << "k" << 31 << true;
        QTest::newRow("0x hex") << QByteArray("[S]\r\nk=0x1\r\n") << "k" << 1 << true;
        QTest::newRow("0X hex") << QByteArray("[S]\r\nk=0XfF\r\n") << "k" << 255 << true;
        QTest::newRow("two is true") << QByteArray("[S]\r\nk=2\r\n") << "k" << 2 << true;
        QTest::newRow("zero is false") << QByteArray("[S]\r\nk=0\r\n") << "k" << 0 << false;
        QTest::newRow("yes is no integer") << QByteArray("[S]\r\nk=yes\r\n") << "k" << 7 << false;
        QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n") << "k" << 7 << false;
        // Above 2147483647, so the default is returned and not a number cut to 32 bits.
        QTest::newRow("beyond 32 bits") << QByteArray("[S]\r\nk=99999999999\r\n") << "k" << 7 << false;
        QTest::newRow("names without case") << QByteArray("[s]\r\nK=5\r\n") << "k" << 5 << true;
        QTest::newRow("blanks around") << QByteArray("  [ S ]  \r\n  k  =  9  \r\n") << "k" << 9 << true;
        QTest::newRow("first key counts") << QByteArray("[S]\r\nk=1\r\nk=2\r\n") << "k" << 1 << true;
        // The section [S] ends at [T], and a second [S] is not joined to it, so j is not found
        // although the file has it.
        QTest::newRow("first section counts")
            << QByteArray("[S]\r\nk=1\r\n[T]\r\n[S]\r\nk=2\r\nj=3\r\n") << "j" << 7 << false;
        QTest::newRow("other section") << QByteArray("[T]\r\nk=1\r\n") << "k" << 7 << false;
        QTest::newRow("no final break") << QByteArray("[S]\r\nk=12") << "k" << 12 << true;
        QTest::newRow("mixed breaks") << QByteArray("[A]\nx=1\r\n[S]\nj=0\r\nk=4\n") << "k" << 4 << true;
        QTest::newRow("lone CR breaks") << QByteArray("[S]\rk=6\r") << "k" << 6 << true;
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[S]\r\nk=8\r\n") << "k" << 8 << true;
        // Only a mark at the very start of the file is skipped. Here the line begins with the mark
        // and not with "[", so both keys belong to [T] and [S] does not exist.
        QTest::newRow("bom mid-file opens no section")
            << QByteArray("[T]\r\nk=1\r\n\xEF\xBB\xBF[S]\r\nk=2\r\n") << "k" << 7 << false;
        // The first mark is skipped, but the second makes a different key of the line with 3, so k
        // is 4.
        QTest::newRow("bom mid-file is part of the key")
            << QByteArray("\xEF\xBB\xBF[S]\r\n\xEF\xBB\xBFk=3\r\nk=4\r\n") << "k" << 4 << true;
        QTest::newRow("empty file") << QByteArray() << "k" << 7 << false;
        // The literal form keeps the zero bytes, while a plain constructor would stop at the first
        // of them. The line with k=1 is preceded by a stray byte and lies in no section [S].
        QTest::newRow("binary garbage") << QByteArrayLiteral("\x00\xFF\xFE[\x01\n=\x00\r\r\n\x80k=1") << "k" << 7
                                        << false;
    }

    void reads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(int, expectedInteger);
        QFETCH(bool, expectedBool);
        writeAll(m_file, content);
        IniFile ini(m_file);
        // Each read has its own default, so "yes" gives 7 here and false on the next line.
        QCOMPARE(ini.readInteger("S", key, 7), expectedInteger);
        QCOMPARE(ini.readBool("S", key, false), expectedBool);
    }

    void stringsAreCutAt2047Characters()
    {
        writeAll(m_file, "[S]\r\nlong=" + QByteArray(100000, 'a') + "\r\nshort=\"quoted\"\r\n");
        IniFile ini(m_file);
        QCOMPARE(ini.readString("S", "long", {}).size(), IniFile::MaxValueLength);
        // A pair of quotes around the value is taken off when it is read.
        QCOMPARE(ini.readString("S", "short", {}), QStringLiteral("quoted"));
        QCOMPARE(ini.readString("S", "missing", "def"), QStringLiteral("def"));
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // One character to the reader but two UTF-16 units to QString, and the limit counts units.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString a2045(2045, u'a');
        QTest::newRow("key with leading U+FEFF")
            << QStringLiteral("\uFEFFk") << QStringLiteral("v") << QStringLiteral("v");
        // 2045 + 2 = 2047 units, which just fits.
        QTest::newRow("emoji ends the longest value") << "k" << a2045 + emoji << a2045 + emoji;
        // 2046 + 2 = 2048 units, one too many. A cut at 2047 would leave half of the pair, so the
        // whole emoji goes and 2046 units remain.
        QTest::newRow("emoji across the cut") << "k" << a2045 + u'a' + emoji << a2045 + u'a';
        QTest::newRow("emoji right after the cut") << "k" << a2045 + "aa" + emoji << a2045 + "aa";
        QTest::newRow("cyrillic") << QStringLiteral("ключ") << QStringLiteral("значение") << QStringLiteral("значение");
        // Each CR and each LF becomes one space, so CR LF gives two. Otherwise the value could
        // open a section and set a key of its own in the file.
        QTest::newRow("line breaks become spaces")
            << "k" << QStringLiteral("a\r\n[Other]\nk=injected\rb") << QStringLiteral("a  [Other] k=injected b");
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        IniFile ini(m_file);
        // A neighbour in the same section, written first. It must survive each write of the key
        // under test.
        ini.writeString("S", "other", "x");
        ini.writeString("S", key, value);
        QCOMPARE(ini.readString("S", key, "none"), expected);
        QCOMPARE(ini.readString("S", "other", "none"), QStringLiteral("x"));
        ini.writeString("S", key, "second");
        QCOMPARE(ini.readString("S", key, "none"), QStringLiteral("second"));
        // The second write must replace the line and not add another one. A second line would stay
        // unnoticed by the reads, as the first key counts.
        QCOMPARE(bytes(m_file).count(QByteArray(key.toUtf8() + "=")), 1);
    }

    void writesKeepOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("new file") << QByteArray() << "Options" << QByteArray("[Options]\r\nRW=1\r\n");
        // The whole line is rewritten: the key takes the caller's case and the blank at its end
        // goes, but the line keeps its own LF. The section line and the other entry stay byte for
        // byte.
        QTest::newRow("replace value") << QByteArray("; note\n[options]\r\nrw=0 \n  other = x\r\n") << "Options"
                                       << QByteArray("; note\n[options]\r\nRW=1\n  other = x\r\n");
        // The new key goes after the last entry, before the blank line that separates the
        // sections.
        QTest::newRow("add key after last entry") << QByteArray("[Options]\r\nA=1\r\n\r\n[Next]\nB=2\n") << "Options"
                                                  << QByteArray("[Options]\r\nA=1\r\nRW=1\r\n\r\n[Next]\nB=2\n");
        // The last line had no break, so one is added first. Otherwise the section name would be
        // glued to "Y=z".
        QTest::newRow("add section, no final break")
            << QByteArray("[X]\nY=z") << "Options" << QByteArray("[X]\nY=z\r\n[Options]\r\nRW=1\r\n");
        QTest::newRow("add key to last section without break")
            << QByteArray("[Options]\nA=1") << "Options" << QByteArray("[Options]\nA=1\r\nRW=1\r\n");
        // The write changes the same line that a read would find, the first, and leaves the second
        // alone.
        QTest::newRow("first duplicate changes")
            << QByteArray("[Options]\nRW=0\nRW=0\n") << "Options" << QByteArray("[Options]\nRW=1\nRW=0\n");
        QTest::newRow("bom kept") << QByteArray("\xEF\xBB\xBF[Options]\r\nRW=0\r\n") << "Options"
                                  << QByteArray("\xEF\xBB\xBF[Options]\r\nRW=1\r\n");
        QTest::newRow("garbage kept") << QByteArrayLiteral("\x00\xFF\x01\n") << "Options"
                                      << QByteArrayLiteral("\x00\xFF\x01\n[Options]\r\nRW=1\r\n");
    }

    void writesKeepOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QByteArray, after);
        // For the first data row no file is made at all, so the write has to create it.
        if (!before.isEmpty())
            writeAll(m_file, before);
        IniFile(m_file).writeBool(section, "RW", true);
        QCOMPARE(bytes(m_file), after);
        // Read through a new object and with the key in lower case, so the answer comes from the
        // file and does not depend on the case.
        QCOMPARE(IniFile(m_file).readBool(section, "rw", false), true);
    }

    void largeFileKeepsEveryByte()
    {
        QByteArray big = "[Head]\r\nA=1\r\n";
        const QByteArray filler = "; " + QByteArray(1000, 'x') + "\r\n";
        // Some 50 MiB in lines of 1004 bytes, so that a change of one digit near the start has to
        // carry all the rest along.
        while (big.size() < 50 * 1024 * 1024)
            big += filler;
        big += "[Tail]\r\nB=2\r\n";
        writeAll(m_file, big);
        IniFile ini(m_file);
        QCOMPARE(ini.readInteger("Tail", "B", 0), 2);
        ini.writeInteger("Head", "A", 5);
        QByteArray expected = big;
        // The first section is 13 bytes long, 6 + 2 + 3 + 2, and the new text has the same length.
        expected.replace(0, 13, "[Head]\r\nA=5\r\n");
        QCOMPARE(bytes(m_file), expected);
    }

    void refusedWriteChangesNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("folder below a file") << QStringLiteral("plain.txt/Settings.ini");
        QTest::newRow("system folder") << QStringLiteral("/proc/Settings.ini");
        // Neither is read nor written: a FIFO would block, a device never end or swallow the file.
        QTest::newRow("FIFO") << QStringLiteral("fifo.ini");
        QTest::newRow("device") << QStringLiteral("/dev/full");
    }

    void refusedWriteChangesNothing()
    {
        QFETCH(QString, fileName);
        writeAll(m_dir.filePath("plain.txt"), "keep");
        const QByteArray fifo = QFile::encodeName(m_dir.filePath("fifo.ini"));
        // The folder is shared by all data rows, so from the second row on the FIFO is already
        // there and making it again would fail.
        QVERIFY(QFile::exists(m_dir.filePath("fifo.ini")) || ::mkfifo(fifo.constData(), 0600) == 0);
        // Names that begin with "/" are absolute already and stay as they are. The others are
        // placed in the temporary folder.
        const QString path = QDir(m_dir.path()).absoluteFilePath(fileName);
        IniFile ini(path);
        try {
            ini.writeString("Options", "RW", "1");
            QFAIL("the write did not fail");
        } catch (const Error &e) {
            QCOMPARE(e.text(), QStringLiteral("Unable to write to %1").arg(path));
        }
        QCOMPARE(bytes(m_dir.filePath("plain.txt")), QByteArray("keep"));
        // Reading from the same path must not throw or block: it gives the default, as for a
        // missing file.
        QCOMPARE(ini.readString("Options", "RW", "none"), QStringLiteral("none"));
    }

    void colorsReadAndWritten_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<quint32>("value");
        // Red is in the lowest byte, so clRed is 0x000000FF and not 0x00FF0000.
        QTest::newRow("name") << "clRed" << 0x000000FFu;
        QTest::newRow("name in other case") << "clred" << 0x000000FFu;
        QTest::newRow("dollar hex") << "$000000FF" << 0x000000FFu;
        QTest::newRow("decimal") << "255" << 0x000000FFu;
        // System colours have FF in the top byte and an index below it, so they cannot be mistaken
        // for a plain colour, whose top byte is 0.
        QTest::newRow("system colour") << "clMenuHighlight" << 0xFF00001Du;
        QTest::newRow("system colour as number") << "$FF00001D" << 0xFF00001Du;
        QTest::newRow("none") << "clNone" << 0x1FFFFFFFu;
        QTest::newRow("extended") << "CLMONEYGREEN" << 0x00C0DCC0u;
    }

    void colorsReadAndWritten()
    {
        QFETCH(QString, stored);
        QFETCH(quint32, value);
        IniFile ini(m_file);
        ini.writeString("Options", "Color1", stored);
        // None of the rows stores black, so falling back to the default would show as a failure.
        QCOMPARE(ini.readColor("Options", "Color1", Colors::Black), value);
    }

    void colorText_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("rgb name") << 0x00FF00FFu << "clFuchsia";
        QTest::newRow("system name") << 0xFF00001Du << "clMenuHighlight";
        QTest::newRow("default") << 0x20000000u << "clDefault";
        // A value without a name is written as a dollar sign and eight capital hexadecimal digits,
        // leading zeros included, which fromString() reads back.
        QTest::newRow("unnamed") << 0x00123456u << "$00123456";
        QTest::newRow("unnamed hex letters") << 0x00ABCDEFu << "$00ABCDEF";
    }

    void colorText()
    {
        QFETCH(quint32, value);
        QFETCH(QString, text);
        QCOMPARE(Colors::toString(value), text);
        QCOMPARE(Colors::fromString(text), value);
    }

    void colorTableHas52UniqueNames()
    {
        const auto &table = Colors::table();
        QCOMPARE(table.size(), 52);
        // A set drops repeated values, so 52 left of 52 means that no two names share a number and
        // a number leads back to one name.
        QSet<quint32> values;
        for (const auto &c : table)
            values.insert(c.value);
        QCOMPARE(values.size(), 52);
        QCOMPARE(QString::fromLatin1(table.first().name), QStringLiteral("clBlack"));
        QCOMPARE(QString::fromLatin1(table.last().name), QStringLiteral("clWindowText"));
    }

    void unknownColourIsAnError()
    {
        IniFile ini(m_file);
        ini.writeString("Options", "Color1", "blue-ish");
        // Unlike an integer or a date that cannot be read, a wrong colour throws and does not give
        // the default.
        QVERIFY_THROWS_EXCEPTION(Error, ini.readColor("Options", "Color1", Colors::Black));
    }

    void datesRoundTripInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("ru_RU") << "ru_RU";
        QTest::newRow("en_US, two-digit year") << "en_US";
        QTest::newRow("en_GB") << "en_GB";
        QTest::newRow("de_DE") << "de_DE";
        QTest::newRow("ja_JP") << "ja_JP";
        QTest::newRow("C") << "C";
    }

    void datesRoundTripInEveryLocale()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        IniFile ini(m_file);
        // Where the year is stored with two digits, 99 must come back as 1999 and 31 as 2031.
        for (const QDate date : {QDate(1999, 1, 1), QDate(2026, 12, 16), QDate(2031, 2, 28)}) {
            ini.writeDate("Updater", "UpdDate", date);
            QCOMPARE(ini.readDate("Updater", "UpdDate", QDate()), date);
        }
    }

    void unreadableDatesAreMissing()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        IniFile ini(m_file);
        ini.writeDate("Updater", "UpdDate", QDate(2026, 12, 16)); // 12/16/2026
        // The stored date has the month first, which the Russian format, with the day first and
        // dots, cannot read. A date saved under another locale thus counts as missing, and the
        // default is returned.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(ini.readDate("Updater", "UpdDate", QDate(2000, 1, 1)), QDate(2000, 1, 1));
        ini.writeString("Updater", "UpdDate", "garbage");
        QCOMPARE(ini.readDate("Updater", "UpdDate", QDate()), QDate());
    }

    void integerParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("max") << "2147483647" << 2147483647 << true;
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
        // cannot be written as one int literal.
        QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1) << true;
        QTest::newRow("over max") << "2147483648" << 0 << false;
        // Eight hexadecimal digits are taken as the 32 bits of the number, so all ones give -1,
        // whereas a decimal number over the maximum is refused. The next row has a ninth digit and
        // is refused too.
        QTest::newRow("hex wraps") << "$FFFFFFFF" << -1 << true;
        QTest::newRow("hex too long") << "$100000000" << 0 << false;
        QTest::newRow("sign only") << "-" << 0 << false;
        QTest::newRow("prefix only") << "0x" << 0 << false;
        QTest::newRow("trailing text") << "12a" << 0 << false;
        QTest::newRow("leading blanks") << "  12" << 12 << true;
    }

    void integerParsing()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, valid);
        const auto parsed = parseInteger(text);
        QCOMPARE(parsed.has_value(), valid);
        // A refused text leaves the optional empty, and it must not be dereferenced. The 0 in
        // those rows is only a filler.
        if (valid)
            QCOMPARE(*parsed, value);
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
