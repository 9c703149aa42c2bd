/*
 * Renders every page body into memory at construction, then answers requests for them from httplib
 * handlers, so building the text costs nothing while a client is being timed. The page number is
 * the link between the parts: it selects the body, names the images and decides the link targets.
 * The handlers hold a pointer to the object, which therefore has to stay in place while the server
 * answers.
 */
#pragma once

#include "localserver.h"

#include <memory>
#include <string>
#include <vector>

// A generated site served on 127.0.0.1: PAGES pages at /p/N.html, each linking to 50 pages (a
// tree, so that every page lies within depth 2 or 3) and holding 5 images.
class GeneratedSite
{
public:
    explicit GeneratedSite(int pages) : m_server(true)
    {
        m_server.serve("/robots.txt", "User-agent: *\nDisallow:\n", "text/plain");
        // The bodies are complete before the handler that reads them is registered, and nothing
        // changes the vector afterwards, so the handlers read it without a lock.
        for (int i = 0; i < pages; ++i)
            m_bodies.push_back(std::make_shared<const std::string>(pageBody(i, pages)));
        m_server.server().Get(
            R"(/p/(\d+)\.html)", [this](const httplib::Request &request, httplib::Response &response) {
                const size_t index = std::stoul(request.matches[1]);
                if (index >= m_bodies.size())
                    return void(response.status = 404);
                // The provider lambda holds its own shared pointer, which keeps the text alive
                // until the response is sent and spares a copy of the body for each request.
                const auto body = m_bodies[index];
                response.set_content_provider(body->size(), "text/html; charset=utf-8",
                                              [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                                  return sink.write(body->data() + offset, length);
                                              });
            });
        m_server.server().Get(R"(/img/.*)", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("png", "image/png");
        });
    }

    QString page(int index) const { return m_server.url(QStringLiteral("/p/%1.html").arg(index)); }
    QString start() const { return page(0); }

private:
    static std::string pageBody(int index, int pages)
    {
        std::string body = "<!doctype html><html><head><title>Page " + std::to_string(index) + "</title></head><body>";
        // Page 0 links to 1..50, page 1 to 51..100, and so on. A child past the last page is
        // folded back onto an existing one: with 1000 pages, child 1001 of page 20 becomes 7926919
        // % 1000 = 919.
        for (int child = 50 * index + 1; child <= 50 * index + 50; ++child) {
            const int target = child < pages ? child : (child * 7919) % pages;
            body += "<a href=\"/p/" + std::to_string(target) + ".html\">Страница " + std::to_string(target) + "</a>\n";
        }
        // The page number in the name gives each page five image addresses of its own, so none is
        // shared between pages.
        for (int image = 0; image < 5; ++image)
            body += "<img src=\"/img/" + std::to_string(index) + "_" + std::to_string(image) + ".png\" alt=\"\">\n";
        return body + "</body></html>";
    }

    LocalServer m_server;
    std::vector<std::shared_ptr<const std::string>> m_bodies;
};
