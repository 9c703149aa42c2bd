// The backlink check against a local donor site with one page for each verdict, read as the server
// sends the pages and rendered in the page engine.
#include "backlinks/backlinkchecker.h"
#include "backlinks/render/enginedonorreader.h"
#include "localserver.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Backlinks;

namespace {

// The opening tag is left unclosed, so rest must bring any further attributes, the ">" and the
// content: " rel='nofollow'>n" ends as "<a href='...' rel='nofollow'>n</a>".
std::string linkTo(const std::string &address, const std::string &rest = "")
{
    return "<a href='" + address + "'" + rest + "</a>";
}

// Serves the donor pages from a local server that lives as long as this object, so it must outlast
// every check that reads them.
class DonorSite
{
public:
    DonorSite()
    {
        const std::string home = "http://mysite.ru/";
        server.serve("/robots.txt", "User-agent: *\nDisallow: /private\n", "text/plain");
        // The run of spaces in the anchor tests that it is read with single ones.
        server.serve("/plain", "<p>" + linkTo(home, ">Мой   сайт") + "</p>");
        server.serve("/nofollow", linkTo(home, " rel='nofollow'>n"));
        server.serve("/sponsored", linkTo(home, " rel='sponsored'>s"));
        // This link and the one of /offpage are ordinary in the markup; only the rendered page
        // tells that nobody sees them.
        server.serve("/hidden", "<div style='display:none'>" + linkTo(home, ">h") + "</div>");
        server.serve("/offpage", linkTo(home, " style='position:absolute;left:-9999px'>o"));
        // The link exists only once the script has run, so the page as sent has none. It points to
        // the www form of the site, which must count as the same site.
        server.serve("/script",
                     "<body><script>document.body.insertAdjacentHTML('beforeend', "
                     "\"<a href='https://www.mysite.ru/js'>js</a>\");</script></body>");
        // The link has no text of its own: its anchor has to come from the picture's alt.
        server.serve("/image",
                     linkTo("https://www.mysite.ru/", "><img src='/i.png' alt='Логотип' width='20' height='20'>"));
        server.serve("/i.png", "png", "image/png");
        server.serve("/meta", "<meta name='robots' content='noindex'>" + linkTo(home, ">m"));
        server.serve("/canonical", "<link rel='canonical' href='/elsewhere'>" + linkTo(home, ">c"));
        // Nothing on the page itself forbids indexing; the verdict rests on the Disallow line of
        // /robots.txt.
        server.serve("/private/page", linkTo(home, ">p"));
        server.serve("/none", linkTo("http://other.ru/", ">other"));
        server.serve("/wrong", linkTo(home, ">w"));
        // Registered on the server directly, since the handler sets a response header. It holds
        // home by value because it runs after the constructor's local is gone.
        server.server().Get("/header", [home](const httplib::Request &, httplib::Response &res) {
            res.set_header("X-Robots-Tag", "noindex");
            res.set_content(linkTo(home, ">x"), "text/html");
        });
        server.server().Get("/gone", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        server.server().Get("/moved",
                            [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/plain", 301); });
    }
    QUrl url(const QString &path) const { return QUrl(server.url(path)); }

    LocalServer server;
};

// Takes a free port from the system, then closes it, so that nothing listens there and the
// connection is refused.
QUrl refusedAddress()
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

} // namespace

class TestBacklinkCheck : public QObject
{
    Q_OBJECT

private slots:
    // Runs the same donors twice, first as sent and then rendered, and compares each page's
    // verdict with the column for that pass. The two columns differ for /hidden, /offpage and
    // /script alone.
    void verdictsOfEachPage()
    {
        DonorSite site;
        struct Case
        {
            const char *path;
            const char *sent;     // the verdict of the page as sent
            const char *rendered; // the verdict of the rendered page
        };
        const Case cases[] = {
            {"/plain", "ok", "ok"},
            {"/nofollow", "nofollow", "nofollow"},
            {"/sponsored", "nofollow", "nofollow"},
            {"/hidden", "ok", "hidden"},
            {"/offpage", "ok", "hidden"},
            {"/script", "missing", "ok"},
            {"/image", "ok", "ok"},
            {"/meta", "noindex", "noindex"},
            {"/header", "noindex", "noindex"},
            {"/canonical", "noindex", "noindex"},
            {"/private/page", "noindex", "noindex"},
            {"/none", "missing", "missing"},
            {"/gone", "page-error", "page-error"},
            {"/moved", "ok", "ok"},
            {"/wrong", "wrong-target", "wrong-target"},
        };
        QList<Donor> donors;
        // /wrong links to the home page but is expected to link to the catalogue, so a link to the
        // right site still fails; the other cases expect no particular target.
        for (const Case &c : cases)
            donors.append({site.url(QString::fromLatin1(c.path)),
                           QString::fromLatin1(c.path) == u"/wrong" ? QUrl("https://mysite.ru/catalog/") : QUrl()});
        donors.append({refusedAddress(), {}});
        const AcceptorSite acceptor = *AcceptorSite::named(QStringLiteral("www.mysite.ru"));

        for (const bool render : {false, true}) {
            EngineDonorReader reader(4, 20000);
            // A null reader makes the checker judge pages as sent. The reader is declared first so
            // that it outlives the checker holding its address.
            BacklinkChecker checker(acceptor, donors, 4, 20000, render ? &reader : nullptr);
            QHash<QString, DonorPage> pages;
            // Keyed by the path of the donor asked for, not of the final address, so /moved keeps
            // its own entry after the redirect to /plain.
            connect(&checker, &BacklinkChecker::checked, this,
                    [&](const DonorPage &page) { pages.insert(page.donor.page.path(), page); });
            // Set up before start(), so that the signal cannot be missed.
            QSignalSpy finished(&checker, &BacklinkChecker::finished);
            checker.start();
            QVERIFY(finished.wait(60000));
            // The paths are all different, so 15 cases and the refused address must give 16
            // entries; a page that was never reported shows here.
            QCOMPARE(pages.size(), donors.size());
            for (const Case &c : cases) {
                const DonorPage page = pages.value(QString::fromLatin1(c.path));
                // Points into this copy of the page, so it is valid only within the loop step.
                const Backlink *first = page.links.isEmpty() ? nullptr : &page.links.constFirst();
                QVERIFY2(verdictName(verdict(page, first)) == QLatin1String(render ? c.rendered : c.sent),
                         qPrintable(QStringLiteral("%1 %2: %3")
                                        .arg(render ? "rendered" : "sent", c.path, verdictName(verdict(page, first)))));
            }
            // The refused address has the path "/". With no answer there is no HTTP status, so 0
            // stands beside an error text.
            QCOMPARE(verdict(pages.value("/"), nullptr), Verdict::PageError);
            QCOMPARE(pages.value("/").status, 0);
            QVERIFY(!pages.value("/").error.isEmpty());
            const DonorPage image = pages.value("/image");
            QCOMPARE(image.links.constFirst().anchor, QStringLiteral("Логотип"));
            // Visibility is known only after rendering; as sent it stays unset, which is not the
            // same as false.
            QCOMPARE(image.links.constFirst().visible, render ? std::optional<bool>(true) : std::nullopt);
            QCOMPARE(pages.value("/plain").links.constFirst().anchor, QStringLiteral("Мой сайт"));
            QCOMPARE(pages.value("/moved").finalAddress, site.url("/plain").toString());
            QCOMPARE(pages.value("/header").xRobotsTag, QStringLiteral("noindex"));
            // The page gives a relative canonical address, which must come back resolved against
            // the page's own.
            QCOMPARE(pages.value("/canonical").canonical, site.url("/elsewhere"));
        }
    }
};

QTEST_MAIN(TestBacklinkCheck)
#include "tst_backlinkcheck.moc"
