// The crawl's requests over its own HTTP/1.1 connections: answers as sound and unsound servers
// send them, kept-alive connections, time-outs, TLS, and the proxy that sends them elsewhere.
#include "crawl/connectionpool.h"
#include "crawl/fetcher.h"
#include "crawl/httpresponseparser.h"
#include "gzipdata.h"
#include "localserver.h"

#include <QFile>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <optional>
#include <tuple>

// Lets QTest hold the method in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Fetcher::Method)

namespace {

// Given to each Fetcher here. A test in which the server falls silent lasts at least this long,
// and fetchNow() waits four times as long.
constexpr int TimeoutMs = 3000;

// Answers the requests on each connection with canned bytes, in turn, as written here: the
// server closes the connection after an answer when told to, and ends a connection without a
// word at a request beyond answersPerConnection.
class CannedServer : public QObject
{
public:
    // The answers must not be empty, since each request answered looks one up. A listener passed
    // in, such as the one from tlsServer(), becomes this object's own.
    explicit CannedServer(QList<QByteArray> answers, bool closeAfterAnswer = false, QTcpServer *listener = nullptr)
        : m_answers(std::move(answers)), m_closeAfterAnswer(closeAfterAnswer),
          m_server(listener ? listener : new QTcpServer(this))
    {
        // A listener from outside comes without a parent. This ties its life to the server's, so
        // no test has to delete it.
        m_server->setParent(this);
        // No port is named, so the system picks a free one and several servers can run at once.
        // url() asks for it afterwards.
        m_server->listen(QHostAddress::LocalHost);
        // A TLS listener has a connection to hand out only after the handshake, and this signal
        // comes when one is ready to be taken.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &CannedServer::accept);
    }

    // The scheme is not derived from the listener: a test with a TLS listener has to pass https
    // itself.
    QUrl url(const QString &path = QStringLiteral("/"), const QString &scheme = QStringLiteral("http")) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server->serverPort()).arg(path));
    }

    int connections = 0;
    int closed = 0; // of them, by the client
    int answersPerConnection = 1000;
    // Over all connections, in order of arrival, including a request that was then dropped without
    // an answer.
    QList<QByteArray> requests; // their heads

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++connections;
            // The state of one connection: the requests seen so far and the bytes not yet made
            // into a whole head. Shared pointers, because the handler below runs long after
            // accept() has returned.
            auto answered = std::make_shared<int>(0);
            auto head = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                ++closed;
                // Deleted later, not here, because the socket is still emitting this signal.
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, answered, head] {
                *head += socket->readAll();
                // A head may arrive in pieces or several may arrive together. Whole ones are
                // handled in turn, and a partial one waits in the buffer for more bytes. No bodies
                // are expected, as the tests send GET and HEAD.
                for (qsizetype end; (end = head->indexOf("\r\n\r\n")) >= 0;) {
                    requests << head->left(end);
                    head->remove(0, end + 4);
                    // Compares the count before this request. With answersPerConnection at 1, the
                    // first request compares 0 and is answered, and the second compares 1 and ends
                    // the connection. It has been recorded by then, so tests can see that it
                    // arrived.
                    if ((*answered)++ == answersPerConnection)
                        return socket->disconnectFromHost();
                    // Counted over all connections, with the last answer repeated. Given two
                    // answers, request 1 takes index 0, request 2 takes index 1, and request 3
                    // takes min(3, 2) - 1, again 1. The request is already in the list, so the
                    // index cannot fall below 0.
                    socket->write(m_answers.at(std::min(requests.size(), m_answers.size()) - 1));
                    // disconnectFromHost() sends what is still to be written before it closes, so
                    // the client gets the whole answer first.
                    if (m_closeAfterAnswer)
                        return socket->disconnectFromHost();
                }
            });
        }
    }

    QList<QByteArray> m_answers;
    bool m_closeAfterAnswer;
    QTcpServer *m_server;
};

// Runs the event loop until the callback has come, which also lets the servers in this thread do
// their part. If nothing comes in 12 seconds it returns a default Fetched. That is well beyond the
// fetcher's own 3 seconds, so a time-out is reported as the fetcher sees it.
Fetched fetchNow(Fetcher &fetcher, const QUrl &address, Fetcher::Method method = Fetcher::Method::Get)
{
    std::optional<Fetched> answer;
    fetcher.fetch(address, method, [&answer](const Fetched &fetched) { answer = fetched; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 4 * TimeoutMs))
        return {};
    return *answer;
}

// The length is taken from the body given, so compressed or cut bodies are still framed correctly.
// Lines in "more" must each end with CRLF, because the length line follows directly.
QByteArray ok(const QByteArray &body, const QByteArray &more = {})
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + more
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The chunks are passed on raw, sizes and last chunk included, so that a row can break the format
// on purpose.
QByteArray chunked(const QByteArray &chunks)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks;
}

// Adds whole lines until there are at least the bytes asked for, so it goes over by less than one
// line. The first line has 9 + 1 + 2 + 90 + 2 = 104 bytes. The number gives each field a name of
// its own.
QByteArray headerLines(int bytes)
{
    QByteArray lines;
    for (int i = 0; lines.size() < bytes; ++i)
        lines += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(90, 'f') + "\r\n";
    return lines;
}

} // namespace

// Servers and fetcher share one thread, and work goes on whenever a test runs the event loop
// through fetchNow() or a QTRY macro. The tests compare what the fetcher reports with what the
// server counted: connections, closings and request heads. Each test makes its own Fetcher, so
// kept connections and cookies do not pass from one to another.
class TestFetcher : public QObject
{
    Q_OBJECT

private slots:
    // Also feeds parsedInAnyPieces(), so each row has to make sense to the bare parser as well.
    // Rows that expect a failure expect status 0 and an empty body, even where a sound status line
    // had been received.
    void answers_data()
    {
        QTest::addColumn<Fetcher::Method>("method");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("closes"); // the server closes the connection after the answer
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("failure");
        using M = Fetcher::Method;
        const QByteArray png = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 3\r\n\r\npng";
        QTest::newRow("length") << M::Get << ok("hello") << false << 200 << QByteArray("hello")
                                << int(LoadFailure::None);
        // Sizes 5 and 6 give "hello" and " world". Extensions after the semicolon and the trailer
        // fields after the last chunk must not get into the body.
        QTest::newRow("chunked, extensions, trailers")
            << M::Get << chunked("5;name=value\r\nhello\r\n6 ; x\r\n world\r\n0\r\nX-Sum: 1\r\nX-More: 2\r\n\r\n")
            << false << 200 << QByteArray("hello world") << int(LoadFailure::None);
        // The first chunk is sound, but the answer fails as a whole: no partial body is handed
        // over.
        QTest::newRow("chunk size not hex") << M::Get << chunked("5\r\nhello\r\nzz\r\nhello\r\n0\r\n\r\n") << false << 0
                                            << QByteArray() << int(LoadFailure::Network);
        // After the 5 bytes of "hello" a line end must follow, and here the text goes on.
        QTest::newRow("chunk longer than its size") << M::Get << chunked("5\r\nhello world\r\n0\r\n\r\n") << false << 0
                                                    << QByteArray() << int(LoadFailure::Network);
        // Nine bytes are promised and three arrive before the close. That counts as a lost
        // connection, not as a malformed answer.
        QTest::newRow("chunks cut short") << M::Get << chunked("5\r\nhello\r\n9\r\nwor") << true << 0 << QByteArray()
                                          << int(LoadFailure::ConnectionLost);
        QTest::newRow("length short") << M::Get << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort")
                                      << true << 0 << QByteArray() << int(LoadFailure::ConnectionLost);
        // With neither a length nor chunks, the close is what ends the body, so here it means
        // success. The server has to close, or the fetcher would wait until its time-out.
        QTest::newRow("until closed") << M::Get << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nall")
                                      << true << 200 << QByteArray("all") << int(LoadFailure::None);
        QTest::newRow("HTTP/1.0, until closed") << M::Get << QByteArray("HTTP/1.0 200 OK\r\n\r\nold") << true << 200
                                                << QByteArray("old") << int(LoadFailure::None);
        // Answers in the 100s precede the real one: both are passed over, and status and body come
        // from the 200.
        QTest::newRow("interim answers first")
            << M::Get << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n" + ok("ok")
            << false << 200 << QByteArray("ok") << int(LoadFailure::None);
        QTest::newRow("bare line feeds") << M::Get << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false
                                         << 200 << QByteArray("ok") << int(LoadFailure::None);
        // The line that begins with a space continues the field before it. The length after it
        // must still be found, or the body would not end.
        QTest::newRow("folded field") << M::Get << ok("ok", "X-Long: one\r\n two\r\n") << false << 200
                                      << QByteArray("ok") << int(LoadFailure::None);
        // This row and the next enclose the cap on the head: about 100 KiB of fields pass, about
        // 200 KiB fail.
        QTest::newRow("large head within the cap") << M::Get << ok("ok", headerLines(100 * 1024)) << false << 200
                                                   << QByteArray("ok") << int(LoadFailure::None);
        QTest::newRow("head over the cap")
            << M::Get << ok("ok", headerLines(200 * 1024)) << false << 0 << QByteArray() << int(LoadFailure::Network);
        // The version is right but the status code is missing.
        QTest::newRow("malformed status line")
            << M::Get << QByteArray("HTTP/1.1 OK\r\n\r\n") << false << 0 << QByteArray() << int(LoadFailure::Network);
        QTest::newRow("not HTTP") << M::Get << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << 0 << QByteArray()
                                  << int(LoadFailure::Network);
        QTest::newRow("field without a name")
            << M::Get << QByteArray("HTTP/1.1 200 OK\r\n: x\r\nContent-Length: 0\r\n\r\n") << false << 0 << QByteArray()
            << int(LoadFailure::Network);
        // The first length would fit the body, yet the answer is refused because the two disagree.
        QTest::newRow("two lengths") << M::Get
                                     << QByteArray(
                                            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nok")
                                     << false << 0 << QByteArray() << int(LoadFailure::Network);
        // The server writes no bytes and closes. The connection is new, so the request is not sent
        // again.
        QTest::newRow("nothing") << M::Get << QByteArray() << true << 0 << QByteArray()
                                 << int(LoadFailure::ConnectionLost);
        // Three of ten bytes arrive and the connection stays open, so nothing but the time-out can
        // end this row.
        QTest::newRow("never ends") << M::Get << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << false
                                    << 0 << QByteArray() << int(LoadFailure::TimedOut);
        // An answer to HEAD has no body, whatever its length says: it must not wait for one.
        QTest::newRow("HEAD") << M::Head << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n") << false
                              << 200 << QByteArray() << int(LoadFailure::None);
        // A 204 has no body by definition. Taking the missing length to mean "until closed" would
        // wait for a close that does not come.
        QTest::newRow("204") << M::Get << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << 204 << QByteArray()
                             << int(LoadFailure::None);
        // A plain Get keeps the status of an answer that is not HTML but leaves its body out,
        // without a failure. GetText, in the next row, reads the same bytes.
        QTest::newRow("not HTML, not read") << M::Get << png << false << 200 << QByteArray() << int(LoadFailure::None);
        QTest::newRow("not HTML, read as text")
            << M::GetText << png << false << 200 << QByteArray("png") << int(LoadFailure::None);
        const QByteArray gzipped = GzipData::compress("<p>compressed</p>");
        QTest::newRow("gzip") << M::Get << ok(gzipped, "Content-Encoding: gzip\r\n") << false << 200
                              << QByteArray("<p>compressed</p>") << int(LoadFailure::None);
        // A gzip trailer takes 8 bytes, so cutting 12 also removes the end of the compressed data.
        // The length is computed from the cut body, so the answer arrives whole and it is the
        // decompression that fails.
        QTest::newRow("gzip damaged") << M::Get << ok(gzipped.left(gzipped.size() - 12), "Content-Encoding: gzip\r\n")
                                      << false << 0 << QByteArray() << int(LoadFailure::Network);
        // An error status is an answer like another: the failure stays None and the body is read.
        QTest::newRow("404 page") << M::Get << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone")
                                  << false << 404 << QByteArray("gone") << int(LoadFailure::None);
        // One byte over the cap. The page counts as answered, with its status, but its body is
        // dropped.
        QTest::newRow("over the size cap") << M::Get << ok(QByteArray(Fetcher::MaxBodyBytes + 1, 'x')) << false << 200
                                           << QByteArray() << int(LoadFailure::None);
    }

    void answers()
    {
        QFETCH(Fetcher::Method, method);
        QFETCH(QByteArray, answer);
        QFETCH(bool, closes);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, failure);
        CannedServer server({answer}, closes);
        Fetcher fetcher(TimeoutMs);
        const Fetched fetched = fetchNow(fetcher, server.url(QStringLiteral("/page?q=1")), method);
        QCOMPARE(int(fetched.failure.kind), failure);
        QCOMPARE(fetched.status, status);
        // Compared first, so that a wrong length shows as two plain numbers.
        QCOMPARE(fetched.body.size(), body.size());
        QCOMPARE(fetched.body, body);
        if (failure == LoadFailure::Network)
            QVERIFY(!fetched.failure.reason().isEmpty());
        // One request on one connection: a failure on a new connection is not tried again.
        QCOMPARE(server.connections, 1);
        QCOMPARE(server.requests.size(), 1);
        const QByteArray head = server.requests.constFirst();
        // Both Get and GetText go out as GET. The query must be part of the request line.
        const QByteArray requestLine
            = QByteArray(method == Fetcher::Method::Head ? "HEAD" : "GET") + " /page?q=1 HTTP/1.1";
        QVERIFY2(head.startsWith(requestLine), head.constData());
        // The port belongs in the field, because it is not the default one of http.
        QVERIFY2(head.contains(QByteArray("\r\nHost: 127.0.0.1:" + QByteArray::number(server.url().port()) + "\r\n")),
                 head.constData());
    }

    // Whatever pieces the bytes come in, the parser reads the same answer.
    void parsedInAnyPieces_data() { answers_data(); }
    // Feeds the parser directly, without a server. It checks that the outcome does not depend on
    // the pieces; whether the outcome is right is for answers() to say.
    void parsedInAnyPieces()
    {
        QFETCH(Fetcher::Method, method);
        QFETCH(QByteArray, answer);
        QFETCH(bool, closes);
        // The shift binds tighter than the comparison, so the limit is 1,048,576 bytes. The row
        // with the head over its cap, at about 200 KiB, still runs.
        if (answer.size() > 1 << 20)
            QSKIP("the size cap is the connection's, and a byte at a time takes long");
        const auto parse = [&](qsizetype piece) {
            // The parser has to be told of HEAD: nothing in the answer itself says that no body
            // will follow its length.
            HttpResponseParser parser(method == Fetcher::Method::Head);
            // feed() returns how many bytes it took, which may be fewer than offered, and the next
            // piece starts right after them. The last piece is cut to what is left: 16 bytes in
            // sevens go as 7, 7 and 2.
            for (qsizetype at = 0; at < answer.size();) {
                const qsizetype used
                    = parser.feed(QByteArrayView(answer).sliced(at, std::min(piece, answer.size() - at)));
                // The parser takes no more, so offering the same bytes again would loop forever.
                if (used == 0)
                    break;
                at += used;
            }
            // Tells the parser of the close. A body without a length is complete only then, and
            // one cut short is known to be so only then.
            if (closes)
                parser.end();
            return std::tuple(parser.state(), parser.head().status, parser.body());
        };
        const auto whole = parse(answer.size());
        // Single bytes split each line end and each chunk size. Sevens put the cuts at varying
        // places instead.
        QCOMPARE(parse(1), whole);
        QCOMPARE(parse(7), whole);
    }

    void keptAliveConnectionsAreReused()
    {
        CannedServer server({ok("<p>page</p>")});
        Fetcher fetcher(TimeoutMs);
        // One after another: each request finds the connection of the one before it idle, so one
        // connection serves all five.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(fetchNow(fetcher, server.url(QStringLiteral("/%1").arg(i))).status, 200);
        QCOMPARE(server.connections, 1);
        // Many at once open more connections; the next requests go over them.
        int answered = 0;
        // The fetches do not wait for each other, so four overlap. The first round may add three
        // connections to the one already open, and the second must manage with those.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 4; ++i)
                fetcher.fetch(server.url(), Fetcher::Method::Get,
                              [&](const Fetched &fetched) { answered += fetched.status == 200; });
            // The count runs on, 4 and then 8. Waiting for the whole round leaves the connections
            // idle before the next one starts.
            QTRY_COMPARE(answered, 4 * (round + 1));
        }
        QVERIFY2(server.connections <= 4, qPrintable(QString::number(server.connections)));
        // The five in turn and two rounds of four, each received once.
        QCOMPARE(server.requests.size(), 13);
    }

    void fewConnectionsAreKeptIdle()
    {
        // Held by pointer, because a QObject can be neither copied nor moved when the vector
        // grows.
        std::vector<std::unique_ptr<CannedServer>> servers;
        Fetcher fetcher(TimeoutMs);
        // Each server has a port of its own, so each leaves one idle connection behind. Six more
        // than the pool keeps means that six must be closed.
        for (int i = 0; i < ConnectionPool::MaxIdle + 6; ++i) {
            servers.push_back(std::make_unique<CannedServer>(QList<QByteArray>{ok("ok")}));
            QCOMPARE(fetchNow(fetcher, servers.back()->url()).body, QByteArray("ok"));
        }
        // The ones idle longest are closed; the last ones stay for their next request.
        const auto closed = [&] {
            return int(
                std::count_if(servers.begin(), servers.end(), [](const auto &server) { return server->closed; }));
        };
        // The servers learn of a close through the event loop, so the count is waited for.
        QTRY_COMPARE(closed(), 6);
        QCOMPARE(servers.front()->closed, 1);
        QCOMPARE(servers.back()->closed, 0);
        // Shows that the kept connection is still usable: the answer comes, and the server's count
        // of connections stays at 1.
        QCOMPARE(fetchNow(fetcher, servers.back()->url()).body, QByteArray("ok"));
        QCOMPARE(servers.back()->connections, 1);
    }

    void aConnectionClosedByTheServerIsNotReused()
    {
        // "Connection: close" said, or the connection closed after the answer.
        for (const bool says : {true, false}) {
            // The server closes in both cases, but only in the first does the answer announce it.
            CannedServer server({ok("ok", says ? "Connection: close\r\n" : "")}, true);
            Fetcher fetcher(TimeoutMs);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(fetchNow(fetcher, server.url()).body, QByteArray("ok"));
            QCOMPARE(server.connections, 3);
            // Three requests for three fetches: none was sent on an ended connection and then
            // repeated.
            QCOMPARE(server.requests.size(), 3);
        }
    }

    // The server ends a kept-alive connection just as the next request arrives on it: that
    // request goes once more, on a new connection.
    void aRequestOnAConnectionTheServerEndsIsSentAgain()
    {
        CannedServer server({ok("ok")});
        // Request /1 is answered on the first connection. Request /2 arrives on it, is recorded
        // and dropped, then goes out on a second connection and is answered there. That makes two
        // connections and three recorded requests.
        server.answersPerConnection = 1;
        Fetcher fetcher(TimeoutMs);
        QCOMPARE(fetchNow(fetcher, server.url(QStringLiteral("/1"))).body, QByteArray("ok"));
        const Fetched again = fetchNow(fetcher, server.url(QStringLiteral("/2")));
        // A default LoadFailure means none: the caller does not learn of the lost first attempt.
        QCOMPARE(again.failure, LoadFailure());
        QCOMPARE(again.body, QByteArray("ok"));
        QCOMPARE(server.connections, 2);
        QCOMPARE(server.requests.size(), 3);
        QVERIFY(server.requests[1].startsWith("GET /2 ") && server.requests[2].startsWith("GET /2 "));
    }

    void cookiesAreKept()
    {
        // The cookie's path is / so that it applies to /b as well as to /a, which set it.
        CannedServer server({ok("one", "Set-Cookie: session=abc; Path=/\r\n"), ok("two")});
        Fetcher fetcher(TimeoutMs);
        QCOMPARE(fetchNow(fetcher, server.url(QStringLiteral("/a"))).body, QByteArray("one"));
        QCOMPARE(fetchNow(fetcher, server.url(QStringLiteral("/b"))).body, QByteArray("two"));
        QVERIFY(!server.requests[0].contains("Cookie"));
        QVERIFY2(server.requests[1].contains("\r\nCookie: session=abc"), server.requests[1].constData());
    }

    void redirectsOverTheLocalServer()
    {
        LocalServer local(true);
        local.serve("/end", "<p>end</p>");
        // /hop/N leads to /hop/N-1 and /hop/0 leads to /end, so /hop/N takes N + 1 redirects. Odd
        // hops answer 301 and even ones 302, so one chain covers both.
        local.server().Get("/hop/(\\d+)", [](const httplib::Request &request, httplib::Response &response) {
            const int hop = std::stoi(request.matches[1]);
            response.set_redirect(hop == 0 ? "/end" : "/hop/" + std::to_string(hop - 1), hop % 2 ? 301 : 302);
        });
        local.server().Get("/chunks", [](const httplib::Request &, httplib::Response &response) {
            // Called again with the offset reached so far: at 0, 1000 and 2000 it writes a chunk,
            // and at 3000 it ends the body. Returning true tells the server to carry on.
            response.set_chunked_content_provider("text/html", [](size_t offset, httplib::DataSink &sink) {
                if (offset < 3000)
                    sink.write(std::string(1000, 'c').data(), 1000);
                else
                    sink.done();
                return true;
            });
        });
        Fetcher fetcher(TimeoutMs);
        // Ten redirects are still followed. /hop/10 below needs eleven and is refused, which sets
        // the limit exactly.
        const Fetched followed = fetchNow(fetcher, QUrl(local.url(QStringLiteral("/hop/9"))));
        QCOMPARE(followed.status, 200);
        QCOMPARE(followed.body, QByteArray("<p>end</p>"));
        // The address where the chain ended, not the one asked for.
        QCOMPARE(followed.finalAddress, QUrl(local.url(QStringLiteral("/end"))));
        const Fetched tooMany = fetchNow(fetcher, QUrl(local.url(QStringLiteral("/hop/10"))));
        QCOMPARE(tooMany.failure.kind, LoadFailure::TooManyRedirects);
        QCOMPARE(fetchNow(fetcher, QUrl(local.url(QStringLiteral("/chunks")))).body, QByteArray(3000, 'c'));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("failure");
        QTest::newRow("refused") << "http://127.0.0.1:1/" << int(LoadFailure::ConnectionRefused);
        // The top-level domain .invalid is reserved and does not resolve.
        QTest::newRow("host not found") << "http://no-such-host.invalid/" << int(LoadFailure::HostNotFound);
        // This word and "self-signed" below are no addresses: failures() puts a local server's URL
        // in their place, since the ports are known only at run time.
        QTest::newRow("not TLS") << "greets" << int(LoadFailure::SecureConnection);
        QTest::newRow("certificate not trusted") << "self-signed" << int(LoadFailure::SecureConnection);
    }

    void failures()
    {
        QFETCH(QString, address);
        QFETCH(int, failure);
        // A plain server that speaks first, and one with a certificate nobody signed.
        QTcpServer plain;
        plain.listen(QHostAddress::LocalHost);
        // Sends plain text as soon as a client connects, so a client that starts TLS reads it
        // where a handshake message should be.
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
            plain.nextPendingConnection()->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        });
        CannedServer selfSigned({ok("secret")}, false, tlsServer());
        const QUrl url = address == u"greets" ? QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(plain.serverPort()))
            : address == u"self-signed"       ? selfSigned.url(QStringLiteral("/"), QStringLiteral("https"))
                                              : QUrl(address);
        Fetcher fetcher(TimeoutMs);
        const Fetched fetched = fetchNow(fetcher, url);
        QCOMPARE(int(fetched.failure.kind), failure);
        // No HTTP answer was accepted, so there is no status.
        QCOMPARE(fetched.status, 0);
        // Again, with the host's look-up known: the failure still comes from the event loop.
        bool returned = false;
        // Empty until the callback has run, then true if it ran inside fetch(). A caller may thus
        // rely on fetch() returning before its callback is called, even when the failure could be
        // known at once.
        std::optional<bool> early;
        fetcher.fetch(url, Fetcher::Method::Get, [&](const Fetched &again) {
            early = !returned;
            QCOMPARE(int(again.failure.kind), failure);
        });
        returned = true;
        QTRY_VERIFY(early.has_value());
        QVERIFY(!*early);
    }

    void tlsWithATrustedCertificate()
    {
        // The default configuration belongs to the whole process, so it is kept here and put back
        // at the end. Otherwise the self-signed rows of failures() could find their certificate
        // trusted.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before;
        // A self-signed certificate is its own issuer, so listing it among the authorities is
        // enough to have it trusted.
        trusting.addCaCertificates(QStringLiteral(TEST_DATA "/selfsigned.crt"));
        QSslConfiguration::setDefaultConfiguration(trusting);
        CannedServer server({ok("secret")}, false, tlsServer());
        Fetcher fetcher(TimeoutMs);
        QCOMPARE(fetchNow(fetcher, server.url(QStringLiteral("/1"), QStringLiteral("https"))).body,
                 QByteArray("secret"));
        QCOMPARE(fetchNow(fetcher, server.url(QStringLiteral("/2"), QStringLiteral("https"))).body,
                 QByteArray("secret"));
        QSslConfiguration::setDefaultConfiguration(before);
        // The second request went over the same encrypted connection, without another handshake.
        QCOMPARE(server.connections, 1);
    }

    // With a proxy in force, the requests go to it, as the network manager sends them.
    void throughAProxy()
    {
        // An HTTP proxy receives a plain http request as an ordinary GET, so the canned server can
        // play one.
        CannedServer proxy({ok("from the proxy")});
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(proxy.url().port())));
        Fetcher fetcher(TimeoutMs);
        // This host does not resolve, so an answer can come only by way of the proxy.
        const Fetched fetched = fetchNow(fetcher, QUrl(QStringLiteral("http://site.invalid/page")));
        // Reset before the comparisons, because a failing one returns at once and would leave the
        // proxy in force for later tests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
        QCOMPARE(fetched.body, QByteArray("from the proxy"));
        QCOMPARE(proxy.requests.size(), 1);
        // A proxy is given the full address in the request line, where a site's own server gets
        // only the path.
        QVERIFY2(proxy.requests[0].startsWith("GET http://site.invalid/page "), proxy.requests[0].constData());
    }

private:
    // The listener has no parent and is not listening yet. CannedServer takes it over and does
    // both.
    static QTcpServer *tlsServer()
    {
        auto *server = new QSslServer;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        QFile certificate(QStringLiteral(TEST_DATA "/selfsigned.crt"));
        QFile key(QStringLiteral(TEST_DATA "/selfsigned.key"));
        // If either file cannot be opened, the server is left without a certificate and the TLS
        // tests fail at the handshake.
        if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            configuration.setLocalCertificate(QSslCertificate(&certificate));
            // The algorithm has to be named, since QSslKey does not find it out from the file: the
            // key must be an RSA one.
            configuration.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        }
        server->setSslConfiguration(configuration);
        return server;
    }
};

QTEST_GUILESS_MAIN(TestFetcher)
#include "tst_fetcher.moc"
