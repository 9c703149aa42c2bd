// The browser layer over the real engine, against pages served on 127.0.0.1.
#include "fixturesite.h"

#include "base/error.h"
#include "browser/webenginebrowser.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

class TestBrowser : public QObject
{
    Q_OBJECT

    FixtureSite site;
    WebEngineBrowser browser;

    void load(const QString &path)
    {
        QSignalSpy complete(&browser, &Browser::documentComplete);
        browser.navigate(site.url(path));
        QVERIFY(complete.wait(30000));
        QVERIFY(complete.first().at(0).toBool());
    }

    QStringList addresses()
    {
        QStringList list;
        for (const LinkRecord &r : browser.links())
            list << r.address;
        return list;
    }

private slots:
    void pageIsCreatedOnFirstUse()
    {
        WebEngineBrowser fresh;
        QVERIFY(!fresh.hasPage());
        QCOMPARE(fresh.locationUrl(), QString());
        fresh.page();
        QVERIFY(fresh.hasPage());
    }

    void linksInDocumentOrderWithRel()
    {
        load("/");
        const QString base = site.url("");
        const QList<LinkRecord> links = browser.links();
        QList<QPair<QString, QString>> got;
        for (const LinkRecord &r : links)
            got.append({r.address, r.rel});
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
            for (const LinkRecord &r : browser.links())
                read << r.address;
            done = true;
        });
        browser.navigate(target);
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        disconnect(connection);
        QCOMPARE(read, QStringList{site.url("/r1.html")});
    }

    void readyStateAndLocation()
    {
        load("/result.html?q=a%20b&x=1");
        QCOMPARE(browser.readyState(), int(Browser::Complete));
        QCOMPARE(browser.locationUrl(), site.url("/result.html?q=a%20b&x=1"));
    }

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
        QCOMPARE(browser.elementsByTagName("input")[2].value, QString("typed:слово \"x\""));

        const QList<Browser::FormElement> elements = browser.firstFormElements();
        QCOMPARE(elements.size(), 2);
        QCOMPARE(elements[0].tagName, QString("INPUT"));
        QCOMPARE(elements[0].type, QString("text"));
        QCOMPARE(elements[1].type, QString("submit"));
        QCOMPARE(elements[1].value, QString("Найти"));

        QSignalSpy complete(&browser, &Browser::documentComplete);
        browser.clickFirstFormElement(1);
        QVERIFY(complete.wait(30000));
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
        load("/result.html");
        QVERIFY_THROWS_EXCEPTION(Error, operation == 0   ? void(browser.firstFormElements())
                                        : operation == 1 ? browser.clickFirstFormElement(0)
                                                         : browser.setElementValue("input", 5, "x"));
    }

    void documentsThatAreNotPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("image") << "/image/" << false << QStringList();
        QTest::newRow("plain text") << "/text/" << false << QStringList();
        QTest::newRow("empty body") << "/empty/" << true << QStringList();
        QTest::newRow("404 page") << "/missing/" << true << QStringList{"/home.html"};
    }
    void documentsThatAreNotPages()
    {
        QFETCH(QString, path);
        QFETCH(bool, html);
        QFETCH(QStringList, links);
        load(path);
        if (!html) {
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
        const QString path = QStringLiteral("/many-%1-%2.html").arg(count).arg(hrefLength);
        site.serveManyLinks(path.toStdString(), count, hrefLength);
        load(path);
        const QList<LinkRecord> links = browser.links();
        QCOMPARE(links.size(), count);
        QVERIFY(links.last().address.startsWith(site.url(QStringLiteral("/l%1").arg(count - 1))));
        QVERIFY(links.last().address.size() >= hrefLength);
    }
};

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
