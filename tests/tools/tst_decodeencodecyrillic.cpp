/*
 * Drives the TForm9 window through its widgets, found by object name: text goes into the memo, a
 * button is clicked and the same memo is read back, being both input and output. Every test run
 * builds a form of its own, so no row sees another's text. A separate test follows the paste
 * button, whose visibility depends on the number of lines and on the mouse position.
 */
#include "testwidgets.h"
#include "tools/ui/decodeencodecyrillic.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QPlainTextEdit *memo(QWidget &form)
{
    return TestWidgets::child<QPlainTextEdit>(&form, "Memo1");
}

QPushButton *button(QWidget &form, const char *name)
{
    return TestWidgets::child<QPushButton>(&form, name);
}

using TestWidgets::moveOver;

QString lines(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list.join(u'\n');
}

} // namespace

class TestDecodeEncodeCyrillic : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void pasteButtonVisibility();
};

void TestDecodeEncodeCyrillic::buttons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("encode lines")
        << QString::fromUtf8("Привет мир\n\nq=окна&p=2\n") << true
        << "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82+%D0%BC%D0%B8%D1%80\n\nq%3D%D0%BE%D0%BA%D0%BD%D0%B0%26p%3D2\n";
    QTest::newRow("encode empty") << QString() << true << QString();
    QTest::newRow("decode lines") << "%D0%9F%d1%80+1\n\na+b%2B" << false << QString::fromUtf8("Пр 1\n\na b+");
    // D0 opens a two-byte UTF-8 sequence whose second byte is missing, so one replacement
    // character stands for it.
    QTest::newRow("decode invalid UTF-8") << "x%D0" << false << QString::fromUtf8("x\uFFFD");
    QTest::newRow("decode short escape") << "50%" << false << "50%";
    // A percent sign without two hex digits after it stays as it is, while + still becomes a blank
    // and %41 becomes A.
    QTest::newRow("decode a percent sign that is no escape") << "50%+off\n%zz%41" << false << "50% off\n%zzA";
}

void TestDecodeEncodeCyrillic::buttons()
{
    QFETCH(QString, text);
    QFETCH(bool, encode);
    QFETCH(QString, expected);
    TForm9 form;
    memo(form)->setPlainText(text);
    button(form, encode ? "Button1" : "Button2")->click();
    QCOMPARE(memo(form)->toPlainText(), expected);
}

void TestDecodeEncodeCyrillic::pasteButtonVisibility()
{
    TForm9 form;
    QCOMPARE(form.objectName(), "Form9");
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Кодирование/декодирование кириллицы"));
    QCOMPARE(button(form, "Button3")->text(), QString::fromUtf8("Вставить из буфера"));
    QWidget *viewport = memo(form)->viewport();
    QPushButton *paste = button(form, "Button3");

    // The final line break opens an empty 25th line, which does not count.
    memo(form)->setPlainText(lines(24) + '\n');
    QVERIFY(paste->isVisibleTo(&form));
    moveOver(viewport, {10, 10}); // fewer than 25 lines: a move changes nothing
    QVERIFY(paste->isVisibleTo(&form));

    memo(form)->setPlainText(lines(25));
    QVERIFY(!paste->isVisibleTo(&form));
    // The edges of the area that shows the button: x 334 is inside and 335 outside, y 333 is
    // inside and 332 outside.
    moveOver(viewport, {226, 333});
    QVERIFY(paste->isVisibleTo(&form));
    moveOver(viewport, {334, 346});
    QVERIFY(paste->isVisibleTo(&form));
    moveOver(viewport, {335, 346});
    QVERIFY(!paste->isVisibleTo(&form));
    moveOver(viewport, {300, 332});
    QVERIFY(!paste->isVisibleTo(&form));

    // Short text brings the button back without a mouse move.
    memo(form)->setPlainText(lines(24));
    QVERIFY(paste->isVisibleTo(&form));
}

QTEST_MAIN(TestDecodeEncodeCyrillic)
#include "tst_decodeencodecyrillic.moc"
