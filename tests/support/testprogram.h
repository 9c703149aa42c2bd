#pragma once

#include "backlinks/ui/backlinkcheck.h"
#include "base/clock.h"
#include "base/programfolder.h"
#include "crawl/ui/sitecrawl.h"
#include "frame/glavnaya.h"
#include "frame/kosh.h"
#include "frame/loading.h"
#include "frame/newyear.h"
#include "frame/startup.h"
#include "frame/windows.h"
#include "linkfinder/ui/searchset.h"
#include "referer/ui/genref.h"
#include "thematic/ui/genthematic.h"
#include "tools/ui/decodeencodecyrillic.h"
#include "tools/ui/mask1.h"
#include "tools/ui/parxml.h"
#include "update/updater.h"
#include "widgets/shell.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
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
    // Start on a day within the greeting's dates, so that the start-up window shows the greeting;
    // it is closed again before the test goes on.
    bool withGreeting = false;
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
        if (start.withGreeting)
            Clock::setFixed(QDateTime(QDate(2012, 1, 5), QTime(10, 0)));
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
        if (start.withGreeting) {
            Clock::setFixed({});
            if (!Form11 || !Form11->isVisible())
                qFatal("the start within the greeting's dates showed no greeting");
            Form11->findChild<QAbstractButton *>(QStringLiteral("Button1"))->click();
        }
    }
    ~TestProgram()
    {
        Startup::destroyWindows();
        Shell::setOpener({});
        Updater::setPath({});
    }
    TestProgram(const TestProgram &) = delete;
    TestProgram &operator=(const TestProgram &) = delete;

    // Asks for a window as the user does, through the main window's menu entry or button of that
    // name, and closes it again: the window exists from then on.
    template <class Form> static Form *askFor(Form *&instance, const char *entry)
    {
        if (auto *action = Form1->findChild<QAction *>(QLatin1String(entry)))
            action->trigger();
        else if (auto *button = Form1->findChild<QAbstractButton *>(QLatin1String(entry)))
            button->click();
        else
            qFatal("the main window has no entry %s", entry);
        if (!instance || !instance->isVisible())
            qFatal("%s showed no window", entry);
        instance->close();
        return instance;
    }

    // Every window asked for once, through its first menu entry or button; the greeting is asked
    // for by TestStart::withGreeting.
    static void askForTools()
    {
        askFor(Form2, "N9");
        askFor(Form3, "xml1");
        askFor(Form4, "N13");
        askFor(Form5, "Button3");
        askFor(Form6, "HTTPReferer2");
        askFor(Form8, "Yandex1");
        askFor(Form9, "N19");
        askFor(FormSiteCrawl, "SiteCrawl1");
        askFor(FormBacklinks, "Backlinks1");
    }

    // The program's windows that exist now (the top-level widgets named Form…), sorted by name.
    static QList<QWidget *> existingWindows()
    {
        QList<QWidget *> windows;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName().startsWith(QLatin1String("Form")))
                windows << window;
        }
        std::sort(windows.begin(), windows.end(),
                  [](const QWidget *a, const QWidget *b) { return a->objectName() < b->objectName(); });
        return windows;
    }

    // The temporary folder that holds the settings file, for the test's own files too.
    QString folder() const { return m_folder; }
    QString filePath(const QString &name) const { return QDir(m_folder).filePath(name); }

    QList<QWidget *> windows; // those created at start, in the order they were created
    QList<QUrl> opened;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};
