// The program's start gives every window of Sitelark the program's icon.
#include "testprogram.h"

#include <QIcon>
#include <QtTest>

class WindowIconTest : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowShowsTheProgramIcon()
    {
        TestProgram program;
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(program.windows.size(), 12);
        for (const QWidget *window : std::as_const(program.windows))
            QVERIFY2(window->windowIcon().cacheKey() == icon.cacheKey(), qPrintable(window->objectName()));
    }
};

QTEST_MAIN(WindowIconTest)
#include "tst_windowicon.moc"
