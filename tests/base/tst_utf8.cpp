/*
 * Checks decodeUtf8 against a table of hand-picked byte sequences and against random mixtures. In
 * both, byQt runs Qt's own decoder over the same bytes and serves as the reference, for the text
 * as well as for the rejection. The table also states the expected verdict, so a case fails even
 * if the two decoders agree on a wrong one.
 */
#include "base/utf8.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

namespace {

// What Qt's stateless decoder makes of the bytes: the text, or nothing when it finds an error.
std::optional<QString> byQt(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // call. ConvertInitialBom keeps a leading EF BB BF as U+FEFF, which Qt would otherwise drop.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // Storing the result as a QString runs the decoding, so it has to come before hasError().
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

class TestUtf8 : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        const QByteArray russian = QStringLiteral("купить окна недорого в Москве;2\n").toUtf8();
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("ASCII, longer than sixteen") << QByteArray("plastic windows 2024;3\r\nseo tools") << true;
        QTest::newRow("Cyrillic and ASCII") << russian.repeated(3) << true;
        QTest::newRow("two-byte ends") << QByteArray("\xC2\x80\xDF\xBF") << true;
        QTest::newRow("three- and four-byte after Cyrillic")
            << QStringLiteral("окна — 窓 😀 окна").toUtf8() << true;
        QTest::newRow("mark inside the text is kept") << QByteArray("ok \xEF\xBB\xBF ok") << true;
        QTest::newRow("mark at the start is kept") << QByteArray("\xEF\xBB\xBFok") << true;
        // The length 3 is given because a plain C string would end at the zero byte.
        QTest::newRow("byte 0") << QByteArray("a\0b", 3) << true;
        QTest::newRow("Windows-1251 Cyrillic") << QByteArray("\xEE\xEA\xED\xE0 windows") << false;
        // C0 AF would give 0x2F, a slash, which must be written in one byte.
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << false;
        QTest::newRow("C1 lead") << QByteArray("\xC1\xBF") << false;
        QTest::newRow("lone continuation") << QByteArray("okna \x80") << false;
        QTest::newRow("cut at the end") << russian + QByteArray("\xD0") << false;
        // The literal is split so that the compiler does not read the a as another hex digit of
        // the escape.
        QTest::newRow("lead then ASCII") << QByteArray("\xD0" "a") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
        // These bytes would give 0x110000, one past the last code point.
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const std::optional<QString> decoded = decodeUtf8(bytes);
        QCOMPARE(decoded.has_value(), valid);
        QCOMPARE(decoded, byQt(bytes));
    }

    // Random mixes of ASCII, Cyrillic, longer characters and stray bytes, each cut at every
    // length: the same text as Qt's decoder, or invalid where it finds an error.
    void agreesWithQt()
    {
        // Stray pieces can join into something valid: D0 followed by 80 is U+0400.
        const QByteArray pieces[] = {"a", " ", "0123456789abcdefXYZ", "\xD0\xBE", "\xD1\x8F", "\xE2\x80\x94",
                                     "\xF0\x9F\x98\x80", "\xD0", "\x80", "\xFF", "\xE2\x80"};
        QRandomGenerator random(2024);
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes;
            const int count = int(random.bounded(1, 24));
            for (int i = 0; i < count; ++i)
                bytes += pieces[random.bounded(int(std::size(pieces)))];
            // Starts at the empty view and includes the full length, so cuts fall inside
            // multi-byte characters too.
            for (qsizetype length = 0; length <= bytes.size(); ++length) {
                const QByteArrayView cut = QByteArrayView(bytes).first(length);
                QVERIFY2(decodeUtf8(cut) == byQt(cut), cut.toByteArray().toHex().constData());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
