#include "glavnaya.h"
#include "relaynport.h"
#include "silentport.h"
#include "textfit.h"
#include "desktop/windowfont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>

// The updater's window shows its texts whole, in Tahoma when TEXTFIT_TAHOMA is set, otherwise in
// the system's fallback for it; each font is a test program of its own.
class TestRelaynTextFit : public QObject
{
    Q_OBJECT

private slots:
    void windowTexts()
    {
#ifdef TEXTFIT_TAHOMA
        QVERIFY2(WindowFont::registerTahoma(), "no Tahoma: the fonts-wine package is missing");
#else
        QFontDatabase::removeAllApplicationFonts();
#endif
        SilentPort port;
        // Without a version the window closes as soon as it has been shown.
        TForm1 window(port, std::nullopt, QByteArray());
        window.show();
        const QString family = QFontInfo(window.findChild<QLabel *>(QStringLiteral("Label1"))->font()).family();
        qInfo("label font: %s", qPrintable(family));
#ifdef TEXTFIT_TAHOMA
        QCOMPARE(family, QStringLiteral("Tahoma"));
#else
        if (family == QStringLiteral("Tahoma"))
            QSKIP("the system has a Tahoma of its own: no fallback font to check");
#endif
        const QStringList findings
            = TextFit::cutTexts(&window) + TextFit::overlaps(&window) + TextFit::tabKeepers(&window);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }
};

QTEST_MAIN(TestRelaynTextFit)
#include "tst_relayntextfit.moc"
