// The program's start gives every window of Sitelark the program's icon, also those created later.
#include "testprogram.h"

#include <QIcon>
#include <QtTest>

class WindowIconTest : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowShowsTheProgramIcon()
    {
        TestStart start;
        start.withGreeting = true;
        TestProgram program(start);
        TestProgram::askForTools();
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        const QList<QWidget *> windows = TestProgram::existingWindows();
        QCOMPARE(windows.size(), 12);
        for (const QWidget *window : windows)
            QVERIFY2(window->windowIcon().cacheKey() == icon.cacheKey(), qPrintable(window->objectName()));
    }
};

QTEST_MAIN(WindowIconTest)
#include "tst_windowicon.moc"
