#pragma once

#include <httplib.h>

#include <QString>
#include <QUrl>
#include <memory>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 with a free port, running on its own thread for one test.
class LocalServer
{
public:
    // noDelay: answers go out without Nagle's delay, as production servers send them on kept-alive
    // connections (headers and body are separate writes here, which Nagle holds back until the
    // client acknowledges, tens of milliseconds).
    explicit LocalServer(bool noDelay = false)
    {
        m_server.set_tcp_nodelay(noDelay);
        // Stopping waits for every idle kept-alive connection to time out, and the page engine keeps
        // its connections until the program ends: a short keep-alive ends a test program quickly.
        m_server.set_keep_alive_timeout(1);
        // Each open connection holds a worker: the engine keeps several idle ones and a test may
        // leave some hanging, so a new request must never queue behind them.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~LocalServer()
    {
        m_server.stop();
        m_thread.join();
    }
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    httplib::Server &server() { return m_server; }
    int port() const { return m_port; }
    QString url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    // Serves a fixed body at the path, uncompressed. set_content would compress text bodies with
    // brotli at its slowest setting whenever the client accepts it (the page engine always does),
    // which costs seconds for a large page; a body of known length goes out as it is. A test about
    // compression calls set_content itself.
    void serve(const std::string &path, const std::string &body, const std::string &type = "text/html; charset=utf-8")
    {
        auto shared = std::make_shared<const std::string>(body);
        m_server.Get(path, [shared, type](const httplib::Request &, httplib::Response &res) {
            if (shared->empty())
                return res.set_content(*shared, type); // a provider of nothing sends no length
            res.set_content_provider(shared->size(), type,
                                     [shared](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(shared->data() + offset, length);
                                     });
        });
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};
