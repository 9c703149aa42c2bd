#include "desktop/windowfont.h"
#include "testprogram.h"
#include "testwidgets.h"
#include "textfit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>
#include <memory>

// Every window of the program shows its texts whole, in Tahoma (the font the windows are laid out
// for) when TEXTFIT_TAHOMA is set, otherwise in the system's fallback for it. Each font is a test
// program of its own, so that no window ever saw the other one.
class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowTexts_data();
    void windowTexts();

private:
    std::unique_ptr<TestProgram> m_program;
};

void TestTextFit::initTestCase()
{
    TestStart start;
    start.withGreeting = true;
#ifdef TEXTFIT_TAHOMA
    start.beforeWindows
        = [] { QVERIFY2(WindowFont::registerTahoma(), "no Tahoma: the fonts-wine package is missing"); };
#else
    // Takes back the Tahoma the program registers at start, as on a system without fonts-wine.
    start.beforeWindows = [] { QFontDatabase::removeAllApplicationFonts(); };
#endif
    m_program = std::make_unique<TestProgram>(start);
    TestProgram::askForTools();
    const QString family = QFontInfo(Form1->font()).family();
    qInfo("window font: %s", qPrintable(family));
#ifdef TEXTFIT_TAHOMA
    QCOMPARE(family, QStringLiteral("Tahoma"));
#else
    if (family == QStringLiteral("Tahoma"))
        QSKIP("the system has a Tahoma of its own: no fallback font to check");
#endif
}

void TestTextFit::cleanupTestCase()
{
    m_program.reset();
}

void TestTextFit::windowTexts_data()
{
    QTest::addColumn<QString>("window");
    // Controls that lie over another one's text area by design.
    QTest::addColumn<QList<TextFit::Overlay>>("overlays");
    const QList<TextFit::Overlay> none;
    QTest::newRow("main window") << "Form1" << none;
    QTest::newRow("mask finder") << "Form2" << none;
    QTest::newRow("sitemap parser") << "Form3" << none;
    QTest::newRow("support") << "Form4" << none;
    QTest::newRow("search settings") << "Form5" << none;
    QTest::newRow("referer generator") << "Form6"
                                       << QList<TextFit::Overlay>{{QStringLiteral("Button5"), QStringLiteral("Memo1")},
                                                                  {QStringLiteral("Button6"), QStringLiteral("Edit1")}};
    QTest::newRow("start-up") << "Form7" << none;
    QTest::newRow("thematic sites") << "Form8" << none;
    QTest::newRow("codec") << "Form9" << QList<TextFit::Overlay>{{QStringLiteral("Button3"), QStringLiteral("Memo1")}};
    QTest::newRow("greeting") << "Form11" << none;
    QTest::newRow("site crawl") << "FormSiteCrawl" << none;
    QTest::newRow("backlinks") << "FormBacklinks" << none;
}

void TestTextFit::windowTexts()
{
    QFETCH(QString, window);
    QFETCH(QList<TextFit::Overlay>, overlays);
    QWidget *form = TestWidgets::topLevel(window);
    QVERIFY(form);
    const bool wasShown = form->isVisible();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QStringList findings
        = TextFit::cutTexts(form) + TextFit::overlaps(form, overlays) + TextFit::tabKeepers(form);
    if (!wasShown)
        form->hide();
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
