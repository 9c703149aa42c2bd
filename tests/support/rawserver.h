#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A server on 127.0.0.1 that answers every connection with whatever bytes its test writes, as no
// sound server would: a body cut short, a malformed chunk, a byte at a time. It reads the request
// head, hands the connection to the answer, and closes it when the answer returns.
class RawServer
{
public:
    class Connection
    {
    public:
        // False once the client has gone or the server stops.
        bool send(std::string_view bytes)
        {
            while (!bytes.empty() && !m_stopping) {
                const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (sent <= 0)
                    return false;
                bytes.remove_prefix(size_t(sent));
            }
            return !m_stopping;
        }
        // Waits, and says whether the server still runs.
        bool pause(int ms)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (!m_stopping && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return !m_stopping;
        }

    private:
        friend class RawServer;
        Connection(int socket, const std::atomic<bool> &stopping) : m_socket(socket), m_stopping(stopping) { }
        int m_socket;
        const std::atomic<bool> &m_stopping;
    };

    explicit RawServer(std::function<void(Connection &)> answer) : m_answer(std::move(answer))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(m_listener, 8) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RawServer()
    {
        m_stopping = true;
        m_thread.join();
        ::close(m_listener);
    }
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;

    QString url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

private:
    void serve()
    {
        while (!m_stopping) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0)
                continue;
            // The request head, up to its empty line.
            std::string head;
            char byte = 0;
            while (head.find("\r\n\r\n") == std::string::npos && !m_stopping) {
                pollfd readable{socket, POLLIN, 0};
                if (::poll(&readable, 1, 20) <= 0)
                    continue;
                if (::recv(socket, &byte, 1, 0) != 1)
                    break;
                head += byte;
            }
            Connection connection(socket, m_stopping);
            m_answer(connection);
            ::shutdown(socket, SHUT_RDWR);
            ::close(socket);
        }
    }

    std::function<void(Connection &)> m_answer;
    std::atomic<bool> m_stopping = false;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};
