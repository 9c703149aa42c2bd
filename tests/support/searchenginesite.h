#pragma once

#include "localserver.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A search engine on 127.0.0.1 as the thematic search drives it: a start page with the search
// form, start pages that lack a part of it, and result pages at /search that take "&p=N". It
// records every search it answers.
class SearchEngineSite
{
public:
    struct Search
    {
        std::string query;
        int page; // 0: the first result page, without "p"
        bool operator==(const Search &) const = default;
    };
    // The body of a result page.
    using Results = std::function<std::string(const std::string &query, int page)>;

    SearchEngineSite()
    {
        m_server.serve("/", page(R"(<form action="/search" method="get">
<input type="hidden" name="lr" value="213"><input type="text" id="text" name="text">
<input type="submit" value="Найти"></form>)"));
        m_server.serve("/noform/", page(R"(<input type="text" id="text" name="text"><button>Найти</button>)"));
        m_server.serve("/nobox/", page(R"(<form action="/search"><input type="text" id="query" name="text">
<input type="submit" value="Найти"></form>)"));
        m_server.serve("/nobutton/", page(R"(<form action="/search"><input type="text" id="text" name="text">
<input type="submit" value="Search"><button type="submit">Найти</button></form>)"));
        m_server.serve("/captcha/", page(R"(<form action="/checkcaptcha"><img src="/captcha.png" alt="">
<input type="text" name="rep"><input type="submit" value="Найти"></form>)"));
        // The document loads, but one of its images never ends: the page never completes.
        m_server.serve("/hang/", page(R"(<form action="/search"><input type="text" id="text" name="text">
<input type="submit" value="Найти"></form><img src="/never.png">)"));
        m_server.server().Get("/never.png", [this](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink &sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return !m_released && sink.is_writable();
            });
        });
        // A page whose script adds a link: the link shows only while page scripts run.
        m_server.serve("/scripted.html", page(scriptedLink));
        m_server.server().Get("/search", [this](const httplib::Request &req, httplib::Response &res) {
            const std::string query = req.get_param_value("text");
            const int number = req.has_param("p") ? std::stoi(req.get_param_value("p")) : 0;
            Results results;
            {
                const std::lock_guard lock(m_mutex);
                m_searches.push_back({query, number});
                results = m_results;
            }
            // A body of known length is sent as it is, never compressed.
            auto body = std::make_shared<std::string>(results(query, number));
            res.set_content_provider(body->size(), "text/html; charset=utf-8",
                                     [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(body->data() + offset, length);
                                     });
        });
    }
    ~SearchEngineSite() { m_released = true; }

    // The page shown by default: per page number, two sites (one with two addresses), the search
    // engine's own addresses and a link that the page's script adds.
    static std::string defaultResults(const std::string &, int number)
    {
        const std::string n = std::to_string(number);
        return page("<a href=\"http://site" + n + "-a.test/\">a</a>\n<a href=\"http://site" + n
                    + "-a.test/more.html\">a more</a>\n<a href=\"http://www.site" + n
                    + "-b.test/x?y=1\">b</a>\n<a href=\"https://yandex.ru/search/?p=" + n
                    + "\">engine</a>\n<a href=\"http://mc.ya.ru/\">engine</a>\n" + scriptedLink);
    }

    // A page of links with the given addresses, in order.
    static std::string linksPage(const std::vector<std::string> &addresses)
    {
        std::string body;
        body.reserve(addresses.size() * 40);
        for (const std::string &a : addresses)
            body += "<a href=\"" + a + "\">x</a>\n";
        return page(body);
    }

    void setResults(Results results)
    {
        const std::lock_guard lock(m_mutex);
        m_results = std::move(results);
    }
    std::vector<Search> searches() const
    {
        const std::lock_guard lock(m_mutex);
        return m_searches;
    }
    void clearSearches()
    {
        const std::lock_guard lock(m_mutex);
        m_searches.clear();
    }

    QString url(const QString &path = QStringLiteral("/")) const { return m_server.url(path); }
    LocalServer &server() { return m_server; }

    static constexpr const char *scriptedLink
        = "<script>var s = document.createElement('a'); s.href = 'http://scripted.test/'; s.textContent = 's';"
          " document.body.appendChild(s);</script>";

private:
    static std::string page(const std::string &body)
    {
        return "<!doctype html><html><head><meta charset=\"utf-8\"><title>search</title></head><body>\n" + body
            + "\n</body></html>";
    }

    mutable std::mutex m_mutex;
    Results m_results = defaultResults;
    std::vector<Search> m_searches;
    std::atomic<bool> m_released{false};
    LocalServer m_server; // last: stops before the rest goes
};
