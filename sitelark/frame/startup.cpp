/*
 * Creates the program's windows, wires them together and tears them down. createWindows() makes
 * Form1 and Form7 at once; the others are made by window(), inside the handlers that
 * connectWindows() attaches, at the first request. Each instance lives in a global pointer, where
 * null means not created yet. A window that needs connections of its own, as Form5 does, gets them
 * in the step that creates it.
 */
#include "frame/startup.h"

#include "backlinks/render/enginedonorreader.h"
#include "backlinks/ui/backlinkcheck.h"
#include "base/version.h"
#include "crawl/crawler.h"
#include "crawl/render/enginepagerenderer.h"
#include "crawl/ui/sitecrawl.h"
#include "desktop/desktopsetup.h"
#include "frame/glavnaya.h"
#include "frame/kosh.h"
#include "frame/loading.h"
#include "frame/newyear.h"
#include "frame/windows.h"
#include "linkfinder/ui/searchset.h"
#include "referer/ui/genref.h"
#include "thematic/ui/genthematic.h"
#include "tools/ui/decodeencodecyrillic.h"
#include "tools/ui/mask1.h"
#include "tools/ui/parxml.h"
#include "webengine/webenginebrowser.h"
#include "widgets/guard.h"

#include <QApplication>
#include <QFont>

namespace Startup {

void setUpApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Sitelark"));
    app.setApplicationDisplayName(Version::programTitle());
    DesktopSetup::apply(app);
    // The windows are laid out for a small sans-serif face.
    QFont font(QStringLiteral("Tahoma"), 8);
    // Where Tahoma is not installed, the hint makes Qt look for another sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    // Closing the main window ends the program; the other windows only hide.
    app.setQuitOnLastWindowClosed(false);
}

namespace {

// The window of that instance, created when first asked for.
template <class Form, class... Args> Form *window(Form *&instance, Args... args)
{
    // The arguments serve only the creating call; later calls return the existing window and drop
    // them.
    if (!instance)
        instance = new Form(std::move(args)...);
    return instance;
}

std::unique_ptr<Browser> engineBrowser()
{
    return std::make_unique<WebEngineBrowser>();
}

std::unique_ptr<PageRenderer> enginePageRenderer(int pages, QObject *parent)
{
    // A default-constructed CrawlOptions supplies the timeout here.
    return std::make_unique<EnginePageRenderer>(pages, CrawlOptions().timeoutMs, parent);
}

std::unique_ptr<DonorReader> engineDonorReader(int pages, int timeoutMs)
{
    return std::make_unique<EngineDonorReader>(pages, timeoutMs);
}

TForm4 *support()
{
    return window(Form4);
}

TForm5 *searchSettings()
{
    // Connected only when Form5 is created: doing it on each call would stack connections, and one
    // request would apply a filter several times.
    if (!Form5) {
        window(Form5);
        QObject::connect(Form5, &TForm5::maskFilterRequested, Form1, guarded([] { Form1->applyMaskFilter(); }));
        QObject::connect(Form5, &TForm5::exclusionFilterRequested, Form1,
                         guarded([] { Form1->applyExclusionFilter(); }));
    }
    return Form5;
}

} // namespace

QList<QWidget *> createWindows()
{
    QList<QWidget *> created;
    created << (Form1 = new TForm1);
    // Form1 must exist first, since the link panel is taken from it; connectWindows() then needs
    // both.
    created << (Form7 = new TForm7(Form1->linkPanel()));
    connectWindows();
    return created;
}

void connectWindows()
{
    // Takes a function that yields the window, not the window itself, so connecting creates
    // nothing.
    const auto opens = [](void (TForm1::*request)(), auto form) {
        QObject::connect(Form1, request, Form1, guarded([form] { form()->showWindow(); }));
    };
    opens(&TForm1::maskFinderRequested, [] { return window(Form2); });
    opens(&TForm1::sitemapParserRequested, [] { return window(Form3); });
    opens(&TForm1::refererGeneratorRequested, [] { return window(Form6); });
    opens(&TForm1::thematicSearchRequested, [] { return window(Form8, engineBrowser); });
    opens(&TForm1::cyrillicCodecRequested, [] { return window(Form9); });
    opens(&TForm1::siteCrawlRequested, [] { return window(FormSiteCrawl, enginePageRenderer); });
    opens(&TForm1::backlinkCheckRequested, [] { return window(FormBacklinks, engineDonorReader); });
    opens(&TForm1::supportRequested, support);
    QObject::connect(Form1, &TForm1::supportClosableRequested, Form1, guarded([] { support()->showClosable(); }));

    // Reading the options creates Form5 even if the user has never opened the search settings.
    Form1->setSearchOptionsReader([] { return searchSettings()->searchOptions(); });
    QObject::connect(Form1, &TForm1::searchSettingsToggled, Form1, guarded([] { searchSettings()->showOrClose(); }));
    // Tests Form5 itself instead of calling searchSettings(), so moving the main window does not
    // create it.
    QObject::connect(Form1, &TForm1::moved, Form1, guarded([] {
                         if (Form5)
                             Form5->followMainWindow();
                     }));

    QObject::connect(Form1, &TForm1::firstShown, Form7, guarded([] { Form7->showModal(); }));
    QObject::connect(Form7, &TForm7::greetingDue, Form7, guarded([] { window(Form11)->showWindow(); }));
    QObject::connect(Form7, &TForm7::supportDue, Form7, guarded([] { support()->showCountingDown(); }));
}

void destroyWindows()
{
    // Windows that were never requested are still null here, and delete ignores null.
    delete FormSiteCrawl;
    delete FormBacklinks;
    delete Form11;
    delete Form9;
    delete Form8;
    delete Form7;
    delete Form6;
    delete Form5;
    delete Form4;
    delete Form3;
    delete Form2;
    // Last, because Form7 holds pointers to an HTTP client and a panel obtained from Form1.
    delete Form1;
    // Without the reset, window() would hand out a deleted window.
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    Form7 = nullptr;
    Form8 = nullptr;
    Form9 = nullptr;
    Form11 = nullptr;
    FormSiteCrawl = nullptr;
    FormBacklinks = nullptr;
}

} // namespace Startup
