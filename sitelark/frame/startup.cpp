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
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    // Closing the main window ends the program; the other windows only hide.
    app.setQuitOnLastWindowClosed(false);
}

QList<QWidget *> createWindows()
{
    QList<QWidget *> created;
    created << (Form1 = new TForm1);
    created << (Form2 = new TForm2);
    created << (Form3 = new TForm3);
    created << (Form4 = new TForm4);
    created << (Form5 = new TForm5);
    created << (Form6 = new TForm6);
    created << (Form7 = new TForm7(Form1->linkPanel()));
    created << (Form8 = new TForm8([] { return std::make_unique<WebEngineBrowser>(); }));
    created << (Form9 = new TForm9);
    created << (Form11 = new TForm11);
    created << (FormSiteCrawl = new TFormSiteCrawl([](int pages, QObject *parent) {
                    return std::make_unique<EnginePageRenderer>(pages, CrawlOptions().timeoutMs, parent);
                }));
    created << (FormBacklinks = new TFormBacklinks([](int pages, int timeoutMs) -> std::unique_ptr<DonorReader> {
                    return std::make_unique<EngineDonorReader>(pages, timeoutMs);
                }));
    connectWindows();
    return created;
}

void connectWindows()
{
    const auto opens = [](void (TForm1::*request)(), FormBase *window) {
        QObject::connect(Form1, request, window, guarded([window] { window->showWindow(); }));
    };
    opens(&TForm1::maskFinderRequested, Form2);
    opens(&TForm1::sitemapParserRequested, Form3);
    opens(&TForm1::refererGeneratorRequested, Form6);
    opens(&TForm1::thematicSearchRequested, Form8);
    opens(&TForm1::cyrillicCodecRequested, Form9);
    opens(&TForm1::siteCrawlRequested, FormSiteCrawl);
    opens(&TForm1::backlinkCheckRequested, FormBacklinks);
    opens(&TForm1::supportRequested, Form4);
    QObject::connect(Form1, &TForm1::supportClosableRequested, Form4, guarded([] { Form4->showClosable(); }));

    Form1->setSearchOptionsReader([] { return Form5->searchOptions(); });
    QObject::connect(Form1, &TForm1::searchSettingsToggled, Form5, guarded([] { Form5->showOrClose(); }));
    QObject::connect(Form1, &TForm1::moved, Form5, guarded([] { Form5->followMainWindow(); }));
    QObject::connect(Form5, &TForm5::maskFilterRequested, Form1, guarded([] { Form1->applyMaskFilter(); }));
    QObject::connect(Form5, &TForm5::exclusionFilterRequested, Form1, guarded([] { Form1->applyExclusionFilter(); }));

    QObject::connect(Form1, &TForm1::firstShown, Form7, guarded([] { Form7->showModal(); }));
    QObject::connect(Form7, &TForm7::greetingDue, Form11, guarded([] { Form11->showWindow(); }));
    QObject::connect(Form7, &TForm7::supportDue, Form4, guarded([] { Form4->showCountingDown(); }));
}

void destroyWindows()
{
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
    delete Form1;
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
