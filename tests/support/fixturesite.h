#pragma once

#include "localserver.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// The pages the link finder's tests load from 127.0.0.1.
class FixtureSite
{
public:
    FixtureSite()
    {
        m_server.serve("/", R"(<!doctype html><html><head><title>index</title></head><body>
<a href="/a.html">internal</a>
<a href="page.html#top">anchor</a>
<a href="http://other.test/">external</a>
<a href="/n.html" rel="nofollow">internal nofollow</a>
<a href="http://other.test/n" rel="external nofollow">external nofollow</a>
<a href="/A.html">same address in capitals</a>
<a href="/file.zip">archive</a>
<a href="HTTPS://Secure.test/">secure</a>
<a name="no-href">not a link</a>
<map name="m"><area href="/area.html" shape="rect" coords="0,0,1,1"></map>
<iframe src="/frame.html"></iframe>
<script>var a = document.createElement('a'); a.href = '/scripted.html'; a.textContent = 's';
document.body.appendChild(a);</script>
</body></html>)");
        // Links of its own host over both schemes (the scheme and host of the page are known only
        // when it loads), of another site, and two that differ only in letter case.
        m_server.serve("/mixed/", R"(<html><body><a href="/p1.html">p1</a> <a href="/Page1.html">P1</a>
<a href="http://other.test/x">x</a> <a href="https://other.test/y">y</a>
<script>for (const scheme of ['http', 'https']) { const a = document.createElement('a');
a.href = scheme + '://' + location.host + '/' + scheme + '.html'; a.textContent = scheme;
document.body.appendChild(a); }</script></body></html>)");
        m_server.serve("/frame.html", R"(<html><body><a href="/inframe.html">in frame</a></body></html>)");
        m_server.serve("/form.html", R"(<html><body>
<form action="/result.html" method="get"><input id="q" name="q" value="start"><input type="submit" value="Найти"></form>
<input id="mirror" value="">
<script>document.getElementById('q').addEventListener('input', function (e) {
  document.getElementById('mirror').value = 'typed:' + e.target.value; });</script>
</body></html>)");
        m_server.serve("/result.html", "<html><body><a href='/r1.html'>r1</a></body></html>");
        m_server.serve("/empty/", "", "text/html");
        m_server.serve("/image/", std::string(reinterpret_cast<const char *>(png), sizeof png), "image/png");
        m_server.serve("/text/", "http://site.test/ plain text", "text/plain");
        m_server.server().Get("/missing/", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("<html><body>Not found. <a href='/home.html'>home</a></body></html>", "text/html");
        });
        // The document loads, but one of its images never ends: the page never completes.
        m_server.serve("/hang/", "<html><body><a href='/x.html'>x</a><img src='/never.png'></body></html>");
        m_server.server().Get("/never.png", [this](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink &sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return !m_released && sink.is_writable();
            });
        });
    }
    ~FixtureSite() { m_released = true; }

    // A page of n links /l0 ... /l(n-1), each with an href of at least hrefLength characters. The
    // links are not displayed: laying out 200,000 lines costs the engine seconds that no test is
    // about, and hidden links are links of the document all the same.
    void serveManyLinks(const std::string &path, int n, int hrefLength = 0)
    {
        std::string body = "<html><body><div hidden>";
        body.reserve(size_t(n) * (30 + size_t(hrefLength)));
        const std::string padding(size_t(std::max(0, hrefLength)), 'p');
        for (int i = 0; i < n; ++i)
            body += "<a href=\"/l" + std::to_string(i) + padding + "\">" + std::to_string(i) + "</a>\n";
        body += "</div></body></html>";
        m_server.serve(path, body);
    }

    LocalServer &server() { return m_server; }
    QString url(const QString &path = QStringLiteral("/")) const { return m_server.url(path); }

private:
    static constexpr unsigned char png[]
        = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
           0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
           0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
           0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    std::atomic<bool> m_released{false};
    LocalServer m_server; // last: stops before the flag goes
};
