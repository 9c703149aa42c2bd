#include "base/error.h"
#include "net/httpclient.h"
#include "localserver.h"

#include <QtTest>
#include <chrono>

class TestHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto &s = m_server.server();
        s.Get("/", [this](const httplib::Request &req, httplib::Response &res) {
            m_userAgent = req.get_header_value("User-Agent");
            m_accept = req.get_header_value("Accept");
            res.set_content("\xcf\xf0\xe8\xe2\xe5\xf2", "text/plain; charset=windows-1251");
        });
        s.Get("/moved", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/"); });
        s.Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        s.Get("/set", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Set-Cookie", "session=42; Path=/");
            res.set_content("ok", "text/plain");
        });
        s.Get("/check", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/stalled", [](const httplib::Request &, httplib::Response &res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
    }

    void getsTextWithItsCharsetAndHeaders()
    {
        HttpClient client;
        QCOMPARE(client.getText(QUrl(m_server.url("/"))), QStringLiteral("Привет"));
        QCOMPARE(m_userAgent, std::string("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(m_accept, std::string("text/html, */*"));
    }

    void followsRedirectsAndKeepsCookies()
    {
        HttpClient client;
        QCOMPARE(client.get(QUrl(m_server.url("/moved"))).size(), 6);
        client.get(QUrl(m_server.url("/set")));
        QCOMPARE(client.get(QUrl(m_server.url("/check"))), QByteArray("session=42"));
    }

    void failuresThrow_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("followRedirects");
        QTest::newRow("404") << "/missing" << true;
        QTest::newRow("redirect not followed") << "/moved" << false;
        QTest::newRow("stalled transfer") << "/stalled" << true;
    }

    void failuresThrow()
    {
        QFETCH(QString, path);
        QFETCH(bool, followRedirects);
        HttpClient client;
        client.followRedirects = followRedirects;
        client.stallTimeoutMs = 300;
        QVERIFY_THROWS_EXCEPTION(Error, client.get(QUrl(m_server.url(path))));
    }

    void refusedConnectionThrows()
    {
        HttpClient client;
        QVERIFY_THROWS_EXCEPTION(Error, client.get(QUrl(QStringLiteral("http://127.0.0.1:1/"))));
    }

private:
    LocalServer m_server;
    std::string m_userAgent;
    std::string m_accept;
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
