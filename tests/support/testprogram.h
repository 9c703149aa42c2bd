#pragma once

#include "base/programfolder.h"
#include "frame/glavnaya.h"
#include "frame/startup.h"
#include "widgets/shell.h"

#include <QApplication>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The whole program started as its main function starts it, with its settings file in a temporary
// folder and the addresses it hands to the desktop recorded instead of opened.
class TestProgram
{
public:
    TestProgram()
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        ProgramFolder::setSettingsFile(m_dir.filePath(QStringLiteral("Settings.ini")));
        Shell::setOpener([this](const QUrl &url) { opened << url; });
        Startup::setUpApplication(*qApp);
        windows = Startup::createWindows();
        Form1->show();
        if (!QTest::qWaitForWindowExposed(Form1))
            qFatal("the main window was not shown");
    }
    ~TestProgram()
    {
        Startup::destroyWindows();
        Shell::setOpener({});
    }
    TestProgram(const TestProgram &) = delete;
    TestProgram &operator=(const TestProgram &) = delete;

    // The temporary folder that holds the settings file, for the test's own files too.
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    QList<QWidget *> windows; // in the order they were created
    QList<QUrl> opened;

private:
    QTemporaryDir m_dir;
};
