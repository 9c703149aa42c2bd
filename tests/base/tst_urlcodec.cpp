/*
 * Checks the URL encoder and decoder in all their forms: returning a new array, appending to a
 * buffer, and writing to raw memory, for bytes, UTF-16 text and whole lines. Tables of fixed cases
 * pin down the exact output, and the append forms run on the same rows. Elsewhere UrlEncode and
 * UrlDecode serve as the reference which the faster or more special forms must match. The raw
 * forms return the end of what they wrote, so the tests size the buffer for the worst case first
 * and then cut it to that end.
 */
#include "base/urlcodec.h"

#include <QRandomGenerator>
#include <QTest>

class TestUrlCodec : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void utf16EncodesAsItsUtf8();
    void linesDropTheirCrs();
    void decodeTellsSurelyUtf8_data();
    void decodeTellsSurelyUtf8();
    void roundTrip_data();
    void roundTrip();
    void innerRoutines();
    void appendFormsReuseTheBuffer();
    void longInputEncodesByteByByte();
    void encodingStaysInItsRoom();
};

void TestUrlCodec::encode_data()
{
    QTest::addColumn<QByteArray>("input");
    // Kept as int in the table and narrowed to qint8 at the call.
    QTest::addColumn<int>("option");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray privetMir = QString::fromUtf8("Привет мир").toUtf8();
    const QByteArray privetMirEncoded = "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82+%D0%BC%D0%B8%D1%80";
    const QByteArray query = QString::fromUtf8("q=окна&p=2").toUtf8();

    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    QTest::newRow("cyrillic plain") << privetMir << 0 << privetMirEncoded;
    QTest::newRow("cyrillic query") << privetMir << 1 << privetMirEncoded;
    QTest::newRow("query signs plain") << query << 0 << QByteArray("q%3D%D0%BE%D0%BA%D0%BD%D0%B0%26p%3D2");
    QTest::newRow("query signs query") << query << 1 << QByteArray("q=%D0%BE%D0%BA%D0%BD%D0%B0&p=2");
    // Only option 1 lets "&" and "=" through. Other values, here -1 and 2, give the same as 0.
    QTest::newRow("query signs other option") << QByteArray("&=?") << -1 << QByteArray("%26%3D%3F");
    QTest::newRow("query signs option 2") << QByteArray("&=?") << 2 << QByteArray("%26%3D%3F");
    QTest::newRow("plain set passes") << QByteArray("AZaz09./:_") << 0 << QByteArray("AZaz09./:_");
    // A space becomes "+", so a real plus has to be escaped, or decoding would turn it into a
    // space.
    QTest::newRow("space and plus") << QByteArray(" + ") << 1 << QByteArray("+%2B+");
    QTest::newRow("minus tilde percent") << QByteArray("-~%") << 1 << QByteArray("%2D%7E%25");
    // The explicit length keeps the leading zero byte in the input. The encoder escapes it and
    // goes on, while the decoder stops at a raw zero byte.
    QTest::newRow("control and high bytes") << QByteArray("\x00\x01\x7f\xff", 4) << 0 << QByteArray("%00%01%7F%FF");
}

void TestUrlCodec::encode()
{
    QFETCH(QByteArray, input);
    QFETCH(int, option);
    QFETCH(QByteArray, expected);
    QCOMPARE(UrlEncode(input, qint8(option)), expected);
    // The append form must leave what the buffer already holds in front of the result.
    QByteArray buffer("kept");
    UrlEncodeAppend(input, qint8(option), buffer);
    QCOMPARE(buffer, "kept" + expected);
}

void TestUrlCodec::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("upper case") << QByteArray("%D0%BF") << QString::fromUtf8("п").toUtf8();
    QTest::newRow("lower case") << QByteArray("%d0%bf") << QString::fromUtf8("п").toUtf8();
    QTest::newRow("plus") << QByteArray("a+b") << QByteArray("a b");
    QTest::newRow("encoded plus") << QByteArray("%2B") << QByteArray("+");
    // A "%" without two hexadecimal digits stays, and what follows it is decoded as usual.
    QTest::newRow("not hex zz") << QByteArray("a%zzb") << QByteArray("a%zzb");
    QTest::newRow("not hex 4z") << QByteArray("%4zb") << QByteArray("%4zb");
    QTest::newRow("not hex z4") << QByteArray("%z4b") << QByteArray("%z4b");
    QTest::newRow("percent before a plus") << QByteArray("50%+off") << QByteArray("50% off");
    // The first "%" is followed by "%4", which is no pair of digits, so it stays alone and "%41"
    // still gives "A". Then "%4" stays because "%" follows it, and "%42" gives "B".
    QTest::newRow("percent before an escape") << QByteArray("%%41%4%42") << QByteArray("%A%4B");
    QTest::newRow("percent before a zero byte") << QByteArray("a%\0%41", 5) << QByteArray("a%");
    QTest::newRow("one digit before a zero byte") << QByteArray("%4\0b", 4) << QByteArray("%4");
    QTest::newRow("plain text unchanged") << QByteArray("http://x.ru/a?b=c&d") << QByteArray("http://x.ru/a?b=c&d");
    QTest::newRow("raw high bytes unchanged") << QByteArray("\xd0\xbf-~") << QByteArray("\xd0\xbf-~");
    QTest::newRow("stops at zero byte") << QByteArray("ab\0%41", 6) << QByteArray("ab");
    // Only a raw zero byte ends the input; one that comes from an escape is ordinary output.
    QTest::newRow("escaped zero goes on") << QByteArray("a%00b") << QByteArray("a\0b", 3);
    QTest::newRow("lone percent at end") << QByteArray("ab%") << QByteArray("ab%");
    QTest::newRow("percent and one char at end") << QByteArray("ab%4") << QByteArray("ab%4");
    QTest::newRow("percent and plus at end") << QByteArray("%+") << QByteArray("% ");
    QTest::newRow("escape at end") << QByteArray("ab%41") << QByteArray("abA");
    QTest::newRow("plus at end") << QByteArray("ab+") << QByteArray("ab ");
    QTest::newRow("zero byte near the end") << QByteArray("abc\0d", 5) << QByteArray("abc");
    QTest::newRow("escape just before the end") << QByteArray("%41b") << QByteArray("Ab");
    // Two escapes read at once where the first is a two-byte lead.
    QTest::newRow("lead before a letter") << QByteArray("%D0%41")
                                          << QByteArray("\xd0"
                                                        "A");
    QTest::newRow("lead before no escape") << QByteArray("%D0%zz") << QByteArray("\xd0%zz");
    QTest::newRow("lead before a cut escape") << QByteArray("%D0%B") << QByteArray("\xd0%B");
    // The second lead must not be used up together with the first: it belongs with the "%BF" after
    // it.
    QTest::newRow("lead and lead") << QByteArray("%D0%D0%BF") << QByteArray("\xd0\xd0\xbf");
}

// Random UTF-16, lone surrogates and all: what the UTF-8 form gives.
void TestUrlCodec::utf16EncodesAsItsUtf8()
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(2026);
    // The values sit on both sides of the places where UTF-8 grows from one byte to two (0x7F,
    // 0x80) and from two to three (0x7FF, 0x800). The last two are the halves of a surrogate pair,
    // which random order also leaves alone or reversed.
    const char16_t picks[]
        = {u'a', u' ', u'?', u'&', u'%', 0x7F, 0x80, 0x41F, 0x7FF, 0x800, 0x20AC, 0xFFFF, 0xD83D, 0xDE00};
    for (int i = 0; i < 2000; ++i) {
        QString text;
        for (int n = int(random.bounded(12)); n > 0; --n)
            text += QChar(picks[random.bounded(int(std::size(picks)))]);
        for (const qint8 option : {qint8(0), qint8(1)}) {
            // One UTF-16 unit gives at most three UTF-8 bytes and each byte at most three
            // characters, so 0xFFFF takes nine: "%EF%BF%BF". A surrogate pair needs only twelve
            // for its two units.
            QByteArray out(9 * text.size() + 1, Qt::Uninitialized);
            out.truncate(UrlEncodeUtf16To(text, option, out.data()) - out.constData());
            // A lone surrogate has no UTF-8 form of its own, so the direct encoder must put in the
            // same replacement as toUtf8.
            QCOMPARE(out, UrlEncode(text.toUtf8(), option));
        }
    }
}

// A raw CR before a line feed is dropped both ways, but the escaped "%0D" survives: encoding makes
// it "%250D", and decoding gives a real CR before the line feed. The decoder returns nullptr for a
// CR without a line feed after it and for a raw zero byte, and the caller must then take another
// way.
void TestUrlCodec::linesDropTheirCrs()
{
    const QByteArray text("a b%0D\r\n%D0%BF\r\n\r\n+\n\r\n");
    QByteArray out(3 * text.size() + 1, Qt::Uninitialized);
    QCOMPARE(
        QByteArray(out.constData(), UrlEncodeLinesTo(text.constData(), text.size(), 0, out.data()) - out.constData()),
        QByteArray("a+b%250D\n%25D0%25BF\n\n%2B\n\n"));
    bool surelyUtf8 = false;
    QCOMPARE(QByteArray(out.constData(),
                        UrlDecodeLinesTo(text.constData(), text.size(), out.data(), surelyUtf8) - out.constData()),
             QByteArray("a b\r\n\xd0\xbf\n\n \n\n"));
    // It started as false, so the decoder itself has set it.
    QVERIFY(surelyUtf8);
    // Text to be read line by line instead.
    for (const QByteArray &refused : {QByteArray("a\rb\n"), QByteArray("ab\r"), QByteArray("a\0b\nc\n", 6),
                                      QByteArray("abcdef\r"), QByteArray("abcdef\0", 7)})
        QCOMPARE(UrlDecodeLinesTo(refused.constData(), refused.size(), out.data(), surelyUtf8), nullptr);
}

void TestUrlCodec::decodeTellsSurelyUtf8_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("surely");

    QTest::newRow("nothing") << QByteArray() << true;
    QTest::newRow("ASCII and escapes of it") << QByteArray("seo+%3F%2B") << true;
    QTest::newRow("Cyrillic") << QByteArray("%D0%BF%D1%80%d0%b8+seo") << true;
    QTest::newRow("lone lead") << QByteArray("%D0") << false;
    QTest::newRow("lead at the end") << QByteArray("%D0%BF%D0") << false;
    QTest::newRow("lone continuation") << QByteArray("%BF") << false;
    QTest::newRow("lead before ASCII") << QByteArray("%D0%41") << false;
    QTest::newRow("overlong") << QByteArray("%C0%80") << false;
    // False means "not known", not "invalid": well-formed sequences of three bytes and raw high
    // bytes get it too. A caller has to check such output itself.
    QTest::newRow("three bytes, well-formed") << QByteArray("%E2%82%AC") << false;
    QTest::newRow("raw two bytes") << QByteArray("\xd0\xbf") << false;
}

void TestUrlCodec::decodeTellsSurelyUtf8()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, surely);
    // Decoding never lengthens: an escape shrinks from three bytes to one and other bytes keep
    // their number, so the input size is room enough.
    QByteArray out(input.size(), Qt::Uninitialized);
    // Starting from the opposite of the expected answer shows up a call that leaves the flag
    // unset.
    bool surelyUtf8 = !surely;
    out.truncate(UrlDecodeTo(input.constData(), input.size(), out.data(), surelyUtf8) - out.constData());
    QCOMPARE(out, UrlDecode(input));
    QCOMPARE(surelyUtf8, surely);
    // A true flag must agree with Qt's own check, since a caller may skip checking because of it.
    // A false one promises nothing.
    QVERIFY(!surelyUtf8 || QByteArrayView(out).isValidUtf8());
}

void TestUrlCodec::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(UrlDecode(input), expected);
    QByteArray buffer("kept");
    UrlDecodeAppend(input, buffer);
    QCOMPARE(buffer, "kept" + expected);
}

void TestUrlCodec::roundTrip_data()
{
    QTest::addColumn<int>("option");
    QTest::newRow("plain set") << 0;
    QTest::newRow("query set") << 1;
}

void TestUrlCodec::roundTrip()
{
    QFETCH(int, option);
    QRandomGenerator random(20121214 + option);
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes(random.bounded(64), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        const QByteArray encoded = UrlEncode(bytes, qint8(option));
        // Whatever the bytes were, the encoded form holds only visible ASCII, with no space,
        // control or high byte.
        for (char c : encoded)
            QVERIFY2(c > ' ' && c < 0x7f, encoded.constData());
        // Zero bytes come back too, because they travel as "%00" and so do not stop the decoder.
        QCOMPARE(UrlDecode(encoded), bytes);
    }
}

// Long inputs are encoded two bytes a look-up: every pair, at even and odd offsets, gives what its
// bytes give one at a time.
void TestUrlCodec::longInputEncodesByteByByte()
{
    QByteArray input;
    // The low byte comes first, so each value of i adds one of the 65536 possible pairs.
    for (int i = 0; i < 65536; ++i)
        input += QByteArray({char(i & 0xFF), char(i >> 8)});
    for (const int option : {0, 1}) {
        // Offset 1 shifts the pairing, so the high byte of one value is looked up with the low
        // byte of the next. It also leaves an odd number of bytes, with a single one at the end.
        for (const qsizetype offset : {0, 1}) {
            const QByteArray part = input.mid(offset);
            // Built from inputs of one byte, which cannot form a pair, so the expected text does
            // not depend on the two-byte look-up.
            QByteArray expected;
            for (const char c : part)
                expected += UrlEncode(QByteArray(1, c), qint8(option));
            QCOMPARE(UrlEncode(part, qint8(option)), expected);
            // Encoded as lines, each line feed stays as it is and each CR is dropped.
            QByteArray expectedLines;
            // Here a CR is dropped wherever it stands, even without a line feed after it, unlike
            // in the line decoder, which refuses such text.
            for (const char c : part) {
                if (c != '\r')
                    expectedLines += c == '\n' ? QByteArray(1, c) : UrlEncode(QByteArray(1, c), qint8(option));
            }
            QByteArray lines(3 * part.size() + 1, Qt::Uninitialized);
            lines.truncate(UrlEncodeLinesTo(part.constData(), part.size(), qint8(option), lines.data())
                           - lines.constData());
            QCOMPARE(lines, expectedLines);
        }
    }
}

// The room the header promises, 3 * size + 1 bytes, is all that is written, for every length.
void TestUrlCodec::encodingStaysInItsRoom()
{
    // The first byte is escaped and fills three places each time; the second passes as it is, so
    // its result ends far short of the room.
    for (const char byte : {'\xd0', 'a'}) {
        for (qsizetype size = 0; size < 40; ++size) {
            const QByteArray input(size, byte);
            // The sixteen extra signs are a guard behind the promised room. For size 5 the encoder
            // may use places 0 to 15, and 16 to 31 must stay as they are.
            QByteArray room(3 * size + 1 + 16, '#');
            char *const end = UrlEncodeTo(input.constData(), size, 0, room.data());
            QCOMPARE(QByteArray(room.constData(), end - room.constData()), UrlEncode(input, 0));
            QCOMPARE(room.mid(3 * size + 1), QByteArray(16, '#'));
        }
    }
}

void TestUrlCodec::innerRoutines()
{
    QCOMPARE(CharToHex('\xd0'), QByteArray("%D0"));
    QCOMPARE(CharToHex('\x0a'), QByteArray("%0A"));
    QCOMPARE(HexToChar('7', 'e'), '~');
    QCOMPARE(HexToChar('F', 'F'), '\xff');
    // A character that is no hexadecimal digit gives zero, the same value as the digits "00", so
    // the result alone does not tell a caller whether the digits were good.
    QCOMPARE(HexToChar('g', '0'), '\0');
    QCOMPARE(HexToChar('0', '\0'), '\0');
    QCOMPARE(GetCh("ab", 1), 'b');
    // An index just past the end gives a zero byte instead of reading outside the text.
    QCOMPARE(GetCh("ab", 2), '\0');
}

void TestUrlCodec::appendFormsReuseTheBuffer()
{
    const QByteArray text = QString::fromUtf8("купить окна q=1&p=2 ").repeated(1000).toUtf8();
    const QByteArray encoded = UrlEncode(text, 1);
    QByteArray buffer;
    UrlEncodeAppend(text, 1, buffer);
    // Taken after the first append, when the buffer has grown to hold the encoded text. The
    // decoded text is shorter, so nothing in the loop needs more room.
    const char *const room = buffer.constData();
    for (int round = 0; round < 3; ++round) {
        // Cutting to zero keeps the allocated memory, while clear() would give it up and the
        // address could change.
        buffer.truncate(0);
        UrlEncodeAppend(text, 1, buffer);
        QCOMPARE(buffer, encoded);
        // Compared as plain addresses, because QCOMPARE compares two char pointers by the text
        // they point to.
        QCOMPARE(static_cast<const void *>(buffer.constData()), static_cast<const void *>(room));
        buffer.truncate(0);
        UrlDecodeAppend(encoded, buffer);
        QCOMPARE(buffer, text);
        QCOMPARE(static_cast<const void *>(buffer.constData()), static_cast<const void *>(room));
    }

    // The input may be the buffer itself.
    buffer = "a b";
    // Growing the buffer may move the very bytes being read, so the append forms have to cope with
    // that. The input is what the buffer held before the call: "a b" gains "a+b", and the next
    // call decodes all six characters and adds "a ba b".
    UrlEncodeAppend(buffer, 0, buffer);
    QCOMPARE(buffer, QByteArray("a ba+b"));
    UrlDecodeAppend(buffer, buffer);
    QCOMPARE(buffer, QByteArray("a ba+ba ba b"));
}

QTEST_GUILESS_MAIN(TestUrlCodec)
#include "tst_urlcodec.moc"
