/*
 * Checks fromWindows1251 byte by byte. The table covers chosen groups of characters and needs
 * nothing but Qt's strings, while the second test walks through the 256 byte values and compares
 * with a converter supplied by the platform, if there is one.
 */
#include "base/windows1251.h"

#include <QStringDecoder>
#include <QTest>

class TestWindows1251 : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ASCII and control bytes") << QByteArray("a;1\r\n\t\x7F") << QString::fromUtf8("a;1\r\n\t\x7F");
        QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QString(u'a') + QChar(0) + u'b';
        QTest::newRow("alphabet ends") << QByteArray("\xC0\xDF\xE0\xFF") << QString::fromUtf8("АЯая");
        QTest::newRow("yo and signs") << QByteArray("\xA8\xB8\xB9\x88\x96\xAB\xBB\xA0")
                                      << QString::fromUtf8("Ёё№€–«»\u00A0");
        QTest::newRow("Ukrainian and Belarusian letters")
            << QByteArray("\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF\xA1\xA2") << QString::fromUtf8("ҐґЄєІіЇїЎў");
        // The code page gives 0x98 no character; it comes through as U+0098 instead of being an
        // error.
        QTest::newRow("unassigned 0x98") << QByteArray("\x98") << QString(QChar(0x98));
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(fromWindows1251(bytes), expected);
    }

    // Every byte against the platform's own converter, where Qt has one for the code page.
    void agreesWithThePlatform()
    {
        QStringDecoder platform("windows-1251", QStringConverter::Flag::Stateless);
        // Support for this name depends on how Qt was built, so its absence skips the comparison
        // rather than failing it.
        if (!platform.isValid())
            QSKIP("this Qt has no converter for windows-1251");
        for (int b = 0; b < 256; ++b) {
            // The view needs an address to point at, so the byte is stored in a variable first.
            const char byte = char(b);
            QCOMPARE(fromWindows1251(QByteArrayView(&byte, 1)), platform.decode(QByteArrayView(&byte, 1)));
        }
    }
};

QTEST_GUILESS_MAIN(TestWindows1251)
#include "tst_windows1251.moc"
