#pragma once

#include "base/programfolder.h"
#include "frame/glavnaya.h"
#include "frame/loading.h"
#include "frame/startup.h"
#include "frame/windows.h"
#include "update/updater.h"
#include "widgets/shell.h"

#include <QApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

// How a test program starts.
struct TestStart
{
    // Leave the settings file as it is; otherwise it records that the support window was shown
    // by an earlier start.
    bool asFirstStart = false;
    QString folder;                      // the settings folder, kept across starts; empty: a temporary one
    QString updater;                     // the updater program; empty: one that does not exist
    std::function<void()> beforeWindows; // runs when the application is set up, before any window exists
    std::function<void()> beforeShow;    // runs when the windows exist, before the main window shows
};

// The whole program started as its main function starts it, with its settings file in a temporary
// folder and the addresses it hands to the desktop recorded instead of opened. The start-up
// window's steps run quickly, and to their end before the test goes on.
class TestProgram
{
public:
    static constexpr int StartupStepMs = 1;

    explicit TestProgram(const TestStart &start = {})
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        m_folder = start.folder.isEmpty() ? m_dir.path() : start.folder;
        ProgramFolder::setSettingsFile(filePath(QStringLiteral("Settings.ini")));
        if (!start.asFirstStart)
            ProgramFolder::settings().writeBool(QStringLiteral("General"), QStringLiteral("ShowKosh"), false);
        Updater::setPath(start.updater.isEmpty() ? filePath(QStringLiteral("no-updater")) : start.updater);
        Shell::setOpener([this](const QUrl &url) { opened << url; });
        Startup::setUpApplication(*qApp);
        if (start.beforeWindows)
            start.beforeWindows();
        windows = Startup::createWindows();
        Form7->findChild<QTimer *>(QStringLiteral("Timer1"))->setInterval(StartupStepMs);
        if (start.beforeShow)
            start.beforeShow();
        Form1->show();
        if (!QTest::qWaitForWindowExposed(Form1))
            qFatal("the main window was not shown");
        if (!QTest::qWaitFor([] { return Form7->finished() && !Form7->isVisible(); }, 60000))
            qFatal("the start-up window did not finish");
    }
    ~TestProgram()
    {
        Startup::destroyWindows();
        Shell::setOpener({});
        Updater::setPath({});
    }
    TestProgram(const TestProgram &) = delete;
    TestProgram &operator=(const TestProgram &) = delete;

    // The temporary folder that holds the settings file, for the test's own files too.
    QString folder() const { return m_folder; }
    QString filePath(const QString &name) const { return QDir(m_folder).filePath(name); }

    QList<QWidget *> windows; // in the order they were created
    QList<QUrl> opened;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};
