// The browser layer over the real engine, against pages served on 127.0.0.1.
#include "fixturesite.h"

#include "base/error.h"
#include "webengine/webenginebrowser.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

// Most tests share one browser, so the document left by one test is still there when the next
// begins; each of those loads what it needs first. Tests that change script settings, or need a
// browser without a page, create their own.
class TestBrowser : public QObject
{
    Q_OBJECT

    FixtureSite site;
    // Declared after the site, so it is destroyed first and its page does not outlive the server
    // it loads from.
    WebEngineBrowser browser;

    // Loads a page of the fixture site and returns at the first completion, which must carry true.
    // The spy is set up before navigate() so that a quick completion is not missed. A failed check
    // returns from this helper, not from the calling test.
    void load(const QString &path)
    {
        QSignalSpy complete(&browser, &Browser::documentComplete);
        browser.navigate(site.url(path));
        QVERIFY(complete.wait(30000));
        QVERIFY(complete.first().at(0).toBool());
    }

    static QStringList addresses(Browser &of)
    {
        QStringList list;
        for (const LinkRecord &r : of.links())
            list << r.address;
        return list;
    }
    QStringList addresses() { return addresses(browser); }

private slots:
    void initTestCase()
    {
        // One link and one input give the two kinds of read a known answer: /x.html and v.
        site.server().serve("/anyslot.html",
                            "<html><body><a href='/x.html'>x</a><input id='i' value='v'></body></html>");
    }

    void pageIsCreatedOnFirstUse()
    {
        WebEngineBrowser fresh;
        QVERIFY(!fresh.hasPage());
        // With no page there is no location, and the answer is an empty string rather than an
        // error.
        QCOMPARE(fresh.locationUrl(), QString());
        fresh.page();
        QVERIFY(fresh.hasPage());
    }

    void linksInDocumentOrderWithRel()
    {
        load("/");
        // The address of the site without a closing slash, as the expected paths bring their own.
        const QString base = site.url("");
        const QList<LinkRecord> links = browser.links();
        QList<QPair<QString, QString>> got;
        for (const LinkRecord &r : links)
            got.append({r.address, r.rel});
        // Comparing whole lists checks order and number as well: a missing, repeated or extra link
        // fails. The entries /a.html and /A.html differ in case alone and must both be there.
        const QList<QPair<QString, QString>> expected{
            {base + "/a.html", ""},
            {base + "/page.html#top", ""},
            {"http://other.test/", ""},
            {base + "/n.html", "nofollow"},
            {"http://other.test/n", "external nofollow"},
            {base + "/A.html", ""},
            {base + "/file.zip", ""},
            {"https://secure.test/", ""},
            {base + "/area.html", ""},
            {base + "/scripted.html", ""}, // added by the page's script; the frame's link is not here
        };
        QCOMPARE(got, expected);
    }

    // The link finder reads the document inside its completion handler.
    void documentReadInsideTheCompletionHandler()
    {
        // A late completion of the previous page may still arrive: only the new page's is read.
        const QString target = site.url("/result.html");
        QStringList read;
        bool done = false;
        auto connection = connect(&browser, &Browser::documentComplete, this, [&](bool, const QString &url) {
            if (url != target)
                return;
            // links() blocks until the engine answers, so this also shows that the wait works
            // while the completion is still being reported.
            for (const LinkRecord &r : browser.links())
                read << r.address;
            done = true;
        });
        browser.navigate(target);
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        // The lambda refers to this function's locals, and the shared browser goes on reporting
        // completions in later tests.
        disconnect(connection);
        QCOMPARE(read, QStringList{site.url("/r1.html")});
    }

    void readyStateAndLocation()
    {
        load("/result.html?q=a%20b&x=1");
        QCOMPARE(browser.readyState(), int(Browser::Complete));
        // The query comes back encoded as it was sent: %20 is not turned into a space.
        QCOMPARE(browser.locationUrl(), site.url("/result.html?q=a%20b&x=1"));
    }

    // Two separate numberings are in use. elementsByTagName and setElementValue count the elements
    // of a tag, here three inputs, while firstFormElements and clickFirstFormElement count within
    // the first form, which has two elements.
    void inputsAndFirstForm()
    {
        load("/form.html");
        const QList<Browser::InputElement> inputs = browser.elementsByTagName("input");
        QCOMPARE(inputs.size(), 3);
        QCOMPARE(inputs[0].id, QString("q"));
        QCOMPARE(inputs[0].value, QString("start"));
        QCOMPARE(inputs[2].id, QString("mirror"));

        // Written as if typed: the page's own listener sees the input event.
        browser.setElementValue("input", 0, "слово \"x\"");
        // The page's listener writes what it saw, after the prefix typed:, into the third input. A
        // value set without the event would leave that input as it was. The quotes and Cyrillic
        // letters check that the text arrives unchanged.
        QCOMPARE(browser.elementsByTagName("input")[2].value, QString("typed:слово \"x\""));

        const QList<Browser::FormElement> elements = browser.firstFormElements();
        QCOMPARE(elements.size(), 2);
        QCOMPARE(elements[0].tagName, QString("INPUT"));
        QCOMPARE(elements[0].type, QString("text"));
        QCOMPARE(elements[1].type, QString("submit"));
        QCOMPARE(elements[1].value, QString("Найти"));

        // Clicking the submit element starts a navigation, so the spy has to be listening before
        // the click.
        QSignalSpy complete(&browser, &Browser::documentComplete);
        browser.clickFirstFormElement(1);
        QVERIFY(complete.wait(30000));
        // The typed text follows in percent-encoded form, so the comparison stops at the start of
        // the query value.
        QVERIFY(browser.locationUrl().startsWith(site.url("/result.html?q=")));
        QCOMPARE(addresses(), QStringList{site.url("/r1.html")});
    }

    void missingElementsAreErrors_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("no form") << 0;
        QTest::newRow("no form to click") << 1;
        QTest::newRow("no such input") << 2;
    }
    void missingElementsAreErrors()
    {
        QFETCH(int, operation);
        // This page has no form and fewer than six inputs, so index 5 is out of range for the last
        // case.
        load("/result.html");
        // The cast to void gives the branches of the conditional one type: firstFormElements
        // returns a list, the other two return nothing.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 operation == 0       ? void(browser.firstFormElements())
                                     : operation == 1 ? browser.clickFirstFormElement(0)
                                                      : browser.setElementValue("input", 5, "x"));
    }

    // Separates a document that cannot be asked for links from a page that has none. All four
    // complete normally, but for the image and the plain text links() throws, while the empty page
    // gives an empty list.
    void documentsThatAreNotPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("image") << "/image/" << false << QStringList();
        QTest::newRow("plain text") << "/text/" << false << QStringList();
        QTest::newRow("empty body") << "/empty/" << true << QStringList();
        // An error status does not stop the reading: the body sent with it is a page like another,
        // and its link is returned.
        QTest::newRow("404 page") << "/missing/" << true << QStringList{"/home.html"};
    }
    void documentsThatAreNotPages()
    {
        QFETCH(QString, path);
        QFETCH(bool, html);
        QFETCH(QStringList, links);
        load(path);
        if (!html) {
            // The exception is caught by hand because its text is checked too. If links() returns,
            // QFAIL ends the test.
            try {
                browser.links();
                QFAIL("no error");
            } catch (const Error &e) {
                QVERIFY2(e.text().contains("не является HTML-страницей"), qPrintable(e.text()));
            }
            return;
        }
        QStringList expected;
        for (const QString &l : links)
            expected << site.url(l);
        QCOMPARE(addresses(), expected);
    }

    // Apart from the last row, the addresses resolve against the page's own, in /dir/sub/. So
    // ../up.html gives /dir/up.html, and ?q=2 keeps the file name and replaces what follows it.
    void relativeLinksComeBackAbsolute_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("expected"); // a path on the fixture site, or a full address
        QTest::newRow("same folder") << "/dir/sub/same.html"
                                     << ""
                                     << "x.html"
                                     << "/dir/sub/x.html";
        QTest::newRow("parent folder") << "/dir/sub/parent.html"
                                       << ""
                                       << "../up.html"
                                       << "/dir/up.html";
        QTest::newRow("dot segment, query and fragment") << "/dir/sub/dot.html"
                                                         << ""
                                                         << "./y.html?q=1#f"
                                                         << "/dir/sub/y.html?q=1#f";
        QTest::newRow("query only") << "/dir/sub/query.html"
                                    << ""
                                    << "?q=2"
                                    << "/dir/sub/query.html?q=2";
        QTest::newRow("fragment only") << "/dir/sub/fragment.html"
                                       << ""
                                       << "#top"
                                       << "/dir/sub/fragment.html#top";
        QTest::newRow("space") << "/dir/sub/space.html"
                               << ""
                               << "a b.html"
                               << "/dir/sub/a%20b.html";
        // Takes over just the scheme of the page, http, and leaves the fixture site.
        QTest::newRow("scheme-relative") << "/dir/sub/scheme.html"
                                         << ""
                                         << "//other.test/p"
                                         << "http://other.test/p";
        // The base element replaces the page's folder, so b.html gives /base/b.html and not
        // /dir/sub/b.html.
        QTest::newRow("base element") << "/dir/sub/base.html"
                                      << "<base href='/base/'>"
                                      << "b.html"
                                      << "/base/b.html";
    }
    void relativeLinksComeBackAbsolute()
    {
        QFETCH(QString, page);
        QFETCH(QString, head);
        QFETCH(QString, href);
        QFETCH(QString, expected);
        // Both values go into one arg() call, which fills the places in a single pass; a percent
        // sign with digits inside a value is not taken for a place.
        const QString html
            = QStringLiteral("<html><head>%1</head><body><a href=\"%2\">l</a></body></html>").arg(head, href);
        site.server().serve(page.toStdString(), html.toStdString());
        load(page);
        QCOMPARE(addresses(), QStringList{expected.startsWith(u'/') ? site.url(expected) : expected});
    }

    // Page scripts are switched for this browser's page only, for every page loaded while off;
    // the document operations keep working.
    void pageScriptsOffAndOn()
    {
        // A browser of its own, so the switch cannot leak into the tests that use the shared one.
        WebEngineBrowser own;
        own.setScriptsEnabled(false); // before the page exists: applied when it is created
        QVERIFY(!own.hasPage());
        QVERIFY(own.loadAndWait(site.url("/"), 30000));
        QVERIFY(!own.scriptsEnabled());
        const QStringList withoutScripts = addresses(own);
        // The static link shows that reading works with scripts off; the missing scripted one
        // shows that the page's own script did not run.
        QVERIFY(withoutScripts.contains(site.url("/a.html")));
        QVERIFY(!withoutScripts.contains(site.url("/scripted.html")));

        // The next page too: its listener does not run, typing and submitting still work.
        QVERIFY(own.loadAndWait(site.url("/form.html"), 30000));
        own.setElementValue("input", 0, "w");
        const QList<Browser::InputElement> inputs = own.elementsByTagName("input");
        QCOMPARE(inputs[0].value, QString("w"));
        // The third input stays empty because the listener that would fill it is switched off,
        // although the value itself was written.
        QCOMPARE(inputs[2].value, QString());
        QSignalSpy complete(&own, &Browser::documentComplete);
        own.clickFirstFormElement(1);
        QVERIFY(complete.wait(30000));
        QCOMPARE(own.locationUrl(), site.url("/result.html?q=w"));

        // Another page of the same profile keeps its scripts.
        load("/");
        QVERIFY(addresses().contains(site.url("/scripted.html")));

        own.setScriptsEnabled(true);
        // The page is loaded again because its script adds the link while loading; switching
        // scripts on does not bring it into a document already there.
        QVERIFY(own.loadAndWait(site.url("/"), 30000));
        QVERIFY(addresses(own).contains(site.url("/scripted.html")));
    }

    void loadTimeOut_data()
    {
        QTest::addColumn<bool>("navigateFromHandler");
        QTest::newRow("late completion of the stopped load") << false;
        QTest::newRow("navigation from the time-out handler") << true;
    }
    // Both rows must end with exactly one time-out, for the hanging address, and exactly one
    // completion, for the next one. They differ in who starts the next load: the time-out handler
    // itself, or the test after the engine has finished with the old one.
    void loadTimeOut()
    {
        QFETCH(bool, navigateFromHandler);
        const QString hang = site.url("/hang/");
        const QString next = site.url("/result.html");
        QSignalSpy timedOut(&browser, &Browser::loadTimedOut);
        QSignalSpy complete(&browser, &Browser::documentComplete);
        // Listens to the engine's page directly, below the browser, to see the completion that the
        // browser keeps back.
        QSignalSpy engineFinished(browser.page(), &QWebEnginePage::loadFinished);
        QObject scope; // ends the connection with the test
        connect(&browser, &Browser::loadTimedOut, &scope, [&] {
            if (navigateFromHandler)
                browser.navigate(next);
        });
        browser.load(hang, 1000);
        QVERIFY(timedOut.wait(30000));
        QCOMPARE(timedOut.first().at(0).toString(), hang);
        if (navigateFromHandler) {
            // The stopped load may still finish after the handler has navigated; its completion
            // must not be counted for the new address.
            QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 30000);
        } else {
            // The stop ends the engine's load; that completion comes late and is not reported.
            QTRY_COMPARE_WITH_TIMEOUT(engineFinished.size(), 1, 30000);
            // wait() returns false when no signal comes, so these 300 ms confirm the silence.
            QVERIFY(!complete.wait(300));
            QVERIFY(browser.loadAndWait(next, 30000));
        }
        QCOMPARE(complete.size(), 1);
        QCOMPARE(complete.first().at(1).toString(), next);
        QCOMPARE(timedOut.size(), 1);
    }

    void loadAndWait_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("completes");
        QTest::newRow("completes") << "/result.html?w=1" << true;
        QTest::newRow("never completes") << "/hang/" << false;
    }
    void loadAndWait()
    {
        QFETCH(QString, path);
        QFETCH(bool, completes);
        QSignalSpy timedOut(&browser, &Browser::loadTimedOut);
        // The hanging page is given one second to keep the test short; the other gets a generous
        // 30.
        QCOMPARE(browser.loadAndWait(site.url(path), completes ? 30000 : 1000), completes);
        QCOMPARE(timedOut.size(), completes ? 0 : 1);
        // Holds after a time-out as well: the location is the requested address though the load
        // did not finish.
        QCOMPARE(browser.locationUrl(), site.url(path));
        if (completes)
            QCOMPARE(addresses(), QStringList{site.url("/r1.html")});
    }

    // A blocking operation waits in a nested event loop; it must get its answer wherever it is
    // called from: the search driver reads, loads and waits inside the engine's reports.
    void blockingOperationsFromAnySlot_data()
    {
        QTest::addColumn<int>("caller");
        QTest::addColumn<bool>("loads"); // loads and waits, or reads the document
        const char *const callers[] = {"completion handler", "queued connection to the completion",
                                       "posted from the completion handler", "answer of an asynchronous operation"};
        // Four callers with two actions each make eight rows.
        for (int caller = 0; caller < 4; ++caller) {
            QTest::addRow("%s: read", callers[caller]) << caller << false;
            QTest::addRow("%s: load and wait", callers[caller]) << caller << true;
        }
    }
    void blockingOperationsFromAnySlot()
    {
        QFETCH(int, caller);
        QFETCH(bool, loads);
        WebEngineBrowser own;
        own.setScriptTimeout(5000); // a hang ends as an error after this
        // The query gives each caller a target address of its own, from ?0 to ?3.
        const QString target = site.url(QStringLiteral("/anyslot.html?%1").arg(caller));
        QStringList read;
        QString error;
        bool done = false;
        // The blocking work under test. Errors are caught here because an exception must not
        // travel through Qt's event handling, and done is set in either case, so a failure shows
        // at once instead of after the full wait.
        const auto readDocument = [&] {
            try {
                if (loads) {
                    read << (own.loadAndWait(site.url("/result.html"), 10000) ? own.locationUrl() : "timed out");
                } else {
                    read = addresses(own);
                    // value(0) gives an empty element if the list is empty, so a wrong answer
                    // fails the comparison instead of crashing.
                    read << own.elementsByTagName("input").value(0).value;
                }
            } catch (const Error &e) {
                error = e.text();
            }
            done = true;
        };
        const auto completed = [&](bool, const QString &url) {
            // Loading /result.html inside readDocument reports a completion too. Without this
            // check it would start readDocument again from within itself.
            if (url != target)
                return;
            // Callers 0 and 1 both take the last branch; what sets them apart is the connection
            // type chosen below.
            if (caller == 2)
                QMetaObject::invokeMethod(&own, readDocument, Qt::QueuedConnection);
            else if (caller == 3)
                own.readyStateAsync([&](int, const QString &) { readDocument(); });
            else
                readDocument();
        };
        // The page is the context: calls still queued when it goes are dropped with it, never
        // run on this function's finished frame.
        connect(&own, &Browser::documentComplete, &own, completed,
                caller == 1 ? Qt::QueuedConnection : Qt::AutoConnection);
        own.navigate(target);
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QCOMPARE(error, QString());
        QCOMPARE(read, loads ? QStringList{site.url("/result.html")} : QStringList({site.url("/x.html"), "v"}));
    }

    void asynchronousFormsAnswerOnceFromTheEventLoop_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("fails");
        QTest::newRow("ready state") << 0 << false;
        QTest::newRow("links") << 1 << false;
        QTest::newRow("elements") << 2 << false;
        QTest::newRow("write a value") << 3 << false;
        QTest::newRow("first form") << 4 << false;
        QTest::newRow("click a missing element") << 5 << true;
    }
    // The answer must come later from the event loop, exactly once, and carry an error text if and
    // only if the operation fails.
    void asynchronousFormsAnswerOnceFromTheEventLoop()
    {
        QFETCH(int, operation);
        QFETCH(bool, fails);
        load("/form.html");
        int answers = 0;
        QString error;
        // Generic in its first parameter, so one lambda serves the ready state and the different
        // lists; the counter reveals a second answer.
        const auto valueAnswer = [&](const auto &, const QString &e) {
            ++answers;
            error = e;
        };
        // The write and the click report just an error text, so a dummy value is added to reuse
        // the same counting.
        const auto doneAnswer = [&](const QString &e) { valueAnswer(0, e); };
        switch (operation) {
        case 0: browser.readyStateAsync(valueAnswer); break;
        case 1: browser.readLinks(valueAnswer); break;
        case 2: browser.elementsByTagNameAsync("input", valueAnswer); break;
        case 3: browser.setElementValueAsync("input", 0, "x", doneAnswer); break;
        case 4: browser.firstFormElementsAsync(valueAnswer); break;
        // The first form of this page has two elements, so index 9 does not exist.
        default: browser.clickFirstFormElementAsync(9, doneAnswer); break;
        }
        QCOMPARE(answers, 0); // never inside the call
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 30000);
        QCOMPARE(browser.readyState(), int(Browser::Complete)); // another round trip: no second answer
        QCOMPARE(answers, 1);
        QCOMPARE(!error.isEmpty(), fails);
    }

    // Two ways for one answer to grow large: 200000 short links, or 20 links of 100000 characters,
    // about two million in total.
    void manyAndLongLinksInOneRead_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("hrefLength");
        QTest::newRow("200000 links") << 200000 << 0;
        QTest::newRow("hrefs of 100000 characters") << 20 << 100000;
    }
    void manyAndLongLinksInOneRead()
    {
        QFETCH(int, count);
        QFETCH(int, hrefLength);
        // Both numbers are part of the path, so the rows do not share a page.
        const QString path = QStringLiteral("/many-%1-%2.html").arg(count).arg(hrefLength);
        site.serveManyLinks(path.toStdString(), count, hrefLength);
        load(path);
        const QList<LinkRecord> links = browser.links();
        QCOMPARE(links.size(), count);
        // Numbering starts at 0, so the last of 200000 links begins with /l199999. Only the
        // beginning is compared because long addresses continue after the number.
        QVERIFY(links.last().address.startsWith(site.url(QStringLiteral("/l%1").arg(count - 1))));
        QVERIFY(links.last().address.size() >= hrefLength);
    }
};

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
