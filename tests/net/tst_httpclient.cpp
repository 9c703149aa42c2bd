/*
 * Exercises the HTTP client over real connections to servers that run inside the test process. One
 * shared server gets its routes in initTestCase() and answers on threads of its own, so what its
 * handlers record for the test sits behind a mutex or in an atomic. Answers that a well-behaved
 * server would not send, such as cut or damaged bodies, come from a raw server created for the
 * single test. Time limits are checked by pairing the delays of a route with the limits set in the
 * client's options, so the two have to be changed together.
 */
#include "base/error.h"
#include "gzipdata.h"
#include "localserver.h"
#include "net/httpclient.h"
#include "rawserver.h"

#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// One word in three encodings: the decoding tests feed in any of these and expect the same text.
const QByteArray privetCp1251("\xcf\xf0\xe8\xe2\xe5\xf2");
const QByteArray privetKoi8r("\xf0\xd2\xc9\xd7\xc5\xd4");
const QByteArray privetUtf8 = QStringLiteral("Привет").toUtf8();
// Both sides of the cap in sizeCap() are derived from this: 100000 fits a cap of 100000 and fails
// one of 99999.
constexpr size_t sizedLength = 100000;
constexpr size_t hugeLength = 5 * 1024 * 1024;
constexpr size_t hugeGate = 256 * 1024; // the huge body holds back the rest until the test releases it

// 3 MB of decimal numbers, each on its own line.
QByteArray countedBody()
{
    // Built once, on first use. The test and the server's threads both call this function, and the
    // initialization of a local static is thread-safe. The copies returned share one buffer.
    static const QByteArray body = [] {
        QByteArray result;
        // The loop stops after the line that reaches 3145728 bytes, so the body may be a few bytes
        // longer. Tests take its size from the result and not from this number.
        for (int i = 0; result.size() < 3 * 1024 * 1024; ++i)
            result += QByteArray::number(i) + '\n';
        return result;
    }();
    return body;
}

// Collects the lines of the client's logging category while it lives.
class HttpLogCapture
{
public:
    // Starts with an empty list, as the lines are static and would otherwise survive from an
    // earlier capture.
    HttpLogCapture()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("sitelark.http.debug=true"));
        // The former handler is kept for two uses: passing on messages of other categories and
        // being put back by the destructor.
        s_previous = qInstallMessageHandler(&HttpLogCapture::handle);
    }
    ~HttpLogCapture() { qInstallMessageHandler(s_previous); }
    // A copy would put the former handler back a second time when destroyed, possibly while the
    // original is still capturing.
    HttpLogCapture(const HttpLogCapture &) = delete;
    HttpLogCapture &operator=(const HttpLogCapture &) = delete;

    const QStringList &lines() const { return s_lines; }

private:
    // Qt takes a plain function pointer, so this has to be static, and so does the state it works
    // on. Two captures alive at once would therefore mix their lines.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (qstrcmp(context.category, "sitelark.http") == 0)
            s_lines << text;
        else
            s_previous(type, context, text);
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
} // namespace

// The tests share the server but create their own clients, so cookies and options do not pass from
// one test to another.
class TestHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto &s = m_server.server();
        s.Get("/", [this](const httplib::Request &req, httplib::Response &res) {
            // This handler runs on a server thread, while the test reads the two strings through
            // userAgent() and accept().
            const std::lock_guard lock(m_mutex);
            m_userAgent = req.get_header_value("User-Agent");
            m_accept = req.get_header_value("Accept");
            res.set_content(privetCp1251.toStdString(), "text/plain; charset=windows-1251");
        });
        // The type names no charset here, so reading this body correctly depends on the client's
        // fallback to UTF-8.
        s.Get("/plain", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(privetUtf8.toStdString(), "text/plain");
        });
        s.Get("/created", [](const httplib::Request &, httplib::Response &res) {
            res.status = 201;
            res.set_content("made", "text/plain");
        });
        // The target is "/", so a followed redirect ends in the 6-byte body there, and one not
        // followed shows as status 302.
        s.Get("/moved", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/"); });
        s.Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        s.Get("/set", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Set-Cookie", "session=42; Path=/");
            res.set_content("ok", "text/plain");
        });
        // Echoes the Cookie header, which makes the client's stored cookies visible in the body.
        s.Get("/check", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/stalled", [](const httplib::Request &, httplib::Response &res) {
            // Longer than the 300 ms stall limit set in failuresThrow(). That limit runs out
            // before the 1000 ms deadline, so the stall is what gets reported.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        // A large body whose every byte tells its place, with its length declared or sent in chunks.
        s.Get("/counted", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(countedBody().toStdString(), "application/octet-stream");
        });
        s.Get("/counted-chunked", [](const httplib::Request &, httplib::Response &res) {
            // The provider is called again and again with the number of bytes sent so far. About
            // 3.1 MB in pieces of at most 100000 bytes takes 32 calls; the next one finds nothing
            // left and ends the chunks.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink &sink) {
                const QByteArray body = countedBody();
                if (offset < size_t(body.size()))
                    return sink.write(body.constData() + offset, std::min<size_t>(body.size() - offset, 100000));
                sink.done();
                return true;
            });
        });
        // Eight pieces 200 ms apart: longer in all than the time-out the test sets, never idle as long.
        s.Get("/trickle", [](const httplib::Request &, httplib::Response &res) {
            // Each call sends one byte after a pause, so the whole takes about 8 x 200 = 1600 ms.
            // That passes a stall limit of 1000 ms but not a deadline of 1000 ms.
            res.set_content_provider(8, "application/octet-stream", [](size_t, size_t, httplib::DataSink &sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return sink.write("x", 1);
            });
        });
        s.Get("/sized", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::string(sizedLength, 'x'), "application/octet-stream");
        });
        s.Get("/huge", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(
                hugeLength, "application/octet-stream", [this](size_t offset, size_t length, httplib::DataSink &sink) {
                    // Pieces are at most 16 KB, so the first 16 of them (16 x 16 KB = 256 KB) go
                    // out freely and the next call waits here.
                    if (offset >= hugeGate) {
                        std::unique_lock lock(m_mutex);
                        // The predicate guards against spurious wake-ups and against a release()
                        // that came before the wait. The 20 seconds bound the wait, so a test that
                        // fails early cannot block the server thread for good.
                        m_released.wait_for(lock, std::chrono::seconds(20), [this] { return m_hugeOpen; });
                    }
                    const std::string piece(std::min<size_t>(length, 16 * 1024), 'x');
                    // A failed write means that the client has gone; returning false ends the
                    // transfer.
                    if (!sink.write(piece.data(), piece.size()))
                        return false;
                    // Counted after a successful write, so sizeCapStopsTheTransfer() can tell how
                    // far the server got. The counter is atomic because that test reads it without
                    // the mutex.
                    m_hugeSent += piece.size();
                    return true;
                });
        });
    }

    void getsTextWithItsCharsetAndHeaders()
    {
        HttpClient client;
        const HttpReply reply = client.get(QUrl(m_server.url("/")));
        QCOMPARE(reply.text(), QStringLiteral("Привет"));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("text/plain; charset=windows-1251"));
        QCOMPARE(reply.body, privetCp1251);
        // This client was given no options, so these are the headers it sends by default.
        QCOMPARE(userAgent(), std::string("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(accept(), std::string("text/html, */*"));
        // A success status other than 200 is handed back as it is and does not throw.
        QCOMPARE(client.get(QUrl(m_server.url("/created"))).status, 201);
    }

    void followsRedirectsAndKeepsCookies()
    {
        HttpClient client;
        // The body has 6 bytes because the word has six letters and takes one byte for each in
        // this charset.
        QCOMPARE(client.get(QUrl(m_server.url("/moved"))).body.size(), 6);
        client.get(QUrl(m_server.url("/set")));
        // The cookie was stored by the request before. Just the name and value come back; the Path
        // attribute is not sent to the server.
        QCOMPARE(client.get(QUrl(m_server.url("/check"))).body, QByteArray("session=42"));
    }

    void decodesTextByTheCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("plain") << QByteArray("text/html; charset=windows-1251") << privetCp1251;
        QTest::newRow("quoted") << QByteArray("text/html; charset=\"windows-1251\"") << privetCp1251;
        QTest::newRow("upper case") << QByteArray("TEXT/HTML; CHARSET=WINDOWS-1251") << privetCp1251;
        // Covers the name in mixed case, a parameter on either side and a space before the
        // semicolon.
        QTest::newRow("other parameters around")
            << QByteArray("text/html;format=flowed; Charset=KOI8-R ;x=1") << privetKoi8r;
        // From here on no usable charset is given, and each row expects the body to be read as
        // UTF-8.
        QTest::newRow("absent") << QByteArray("text/html") << privetUtf8;
        QTest::newRow("no content type") << QByteArray() << privetUtf8;
        QTest::newRow("empty") << QByteArray("text/html; charset=") << privetUtf8;
        QTest::newRow("unknown") << QByteArray("text/html; charset=x-no-such-charset") << privetUtf8;
    }

    void decodesTextByTheCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // The reply is built by hand, as decoding needs nothing but the type and the body.
        QCOMPARE((HttpReply{200, contentType, body}.text()), QStringLiteral("Привет"));
    }

    void decodingDoesNotDependOnAnEarlierRequest()
    {
        HttpClient client;
        const HttpReply cp1251 = client.get(QUrl(m_server.url("/")));
        const HttpReply plain = client.get(QUrl(m_server.url("/plain")));
        QCOMPARE(plain.text(), QStringLiteral("Привет"));
        // The first reply is decoded after a second request with another charset, which shows that
        // a reply carries all it needs for decoding.
        QCOMPARE(cp1251.text(), QStringLiteral("Привет"));
        QCOMPARE(client.get(QUrl(m_server.url("/"))).text(), QStringLiteral("Привет"));
    }

    void requestOptionsOverrideTheClients()
    {
        HttpOptions clientOptions;
        clientOptions.userAgent = "ClientAgent/1.0";
        HttpClient client(clientOptions);
        const QUrl root(m_server.url("/"));
        const QUrl moved(m_server.url("/moved"));

        client.get(root);
        QCOMPARE(userAgent(), std::string("ClientAgent/1.0"));
        // A copy of the client's options, so changing it has no effect on the client until it is
        // passed to get() or setOptions().
        HttpOptions once = client.options();
        once.userAgent = "RequestAgent/2.0";
        once.followRedirects = false;
        client.get(root, once);
        QCOMPARE(userAgent(), std::string("RequestAgent/2.0"));
        // With redirects off, the 302 is an error for the caller and not a reply to inspect.
        QVERIFY_THROWS_EXCEPTION(Error, client.get(moved, once));

        // The client's own options are untouched by the request's.
        QCOMPARE(client.get(moved).status, 200);
        QCOMPARE(userAgent(), std::string("ClientAgent/1.0"));

        HttpOptions strict = client.options();
        strict.followRedirects = false;
        // From now on the stricter setting belongs to the client, so a plain get() fails on the
        // redirect, and a request has to ask for following explicitly.
        client.setOptions(strict);
        QVERIFY_THROWS_EXCEPTION(Error, client.get(moved));
        HttpOptions following = strict;
        following.followRedirects = true;
        QCOMPARE(client.get(moved, following).body, privetCp1251);
    }

    void failuresThrow_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("followRedirects");
        QTest::addColumn<QString>("text"); // %1: the address
        QTest::newRow("404") << "/missing" << true << "%1 - server replied: Not Found";
        QTest::newRow("redirect not followed") << "/moved" << false << "HTTP/1.1 302: %1";
        QTest::newRow("stalled transfer") << "/stalled" << true << "Read timed out: %1";
        // The bytes are 200 ms apart, below the stall limit of 300 ms, so only the overall
        // deadline of 1000 ms can stop this one.
        QTest::newRow("drip feed past the deadline")
            << "/trickle" << true << "Request timed out (more than 1000 ms in all): %1";
    }

    void failuresThrow()
    {
        QFETCH(QString, path);
        QFETCH(bool, followRedirects);
        QFETCH(QString, text);
        HttpOptions options;
        options.followRedirects = followRedirects;
        options.stallTimeoutMs = 300;
        options.deadlineMs = 1000;
        HttpClient client(options);
        const QString url = m_server.url(path);
        const QString error = errorOf(client, QUrl(url));
        // The address, with the port of this run, is put in place of %1. The start of the message
        // is left open.
        QVERIFY2(error.endsWith(text.arg(url)), qPrintable(error));
    }

    // The server declares a length and breaks the connection halfway: never a complete answer.
    void truncatedBodyIsAFailure_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("1 KB") << 1024;
        QTest::newRow("64 KB") << 64 * 1024;
        QTest::newRow("1 MB") << 1024 * 1024;
    }
    void truncatedBodyIsAFailure()
    {
        QFETCH(int, size);
        // The handler stays registered after this function has returned, so it shares ownership of
        // the body and does not refer to a local.
        const auto body = std::make_shared<std::string>(size_t(size), 'x');
        m_server.server().Get("/truncated", [body](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body](size_t offset, size_t, httplib::DataSink &sink) {
                                         // Half of the declared length goes out on the first call,
                                         // and returning false right after it makes the server
                                         // give up the connection.
                                         if (offset == 0)
                                             sink.write(body->data(), body->size() / 2);
                                         return false;
                                     });
        });
        HttpClient client;
        client.get(QUrl(m_server.url("/set"))); // a kept-alive connection, as after an update check
        // Repeated because the break may find the client at a different point of its reading each
        // time.
        for (int i = 0; i < 20; ++i)
            QVERIFY_THROWS_EXCEPTION(Error, client.get(QUrl(m_server.url("/truncated"))));
    }

    // Answers as sent on the wire, the connection closed after each; a sound one gives the body,
    // any other fails the request.
    void codingsAndChunks_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error"); // a pattern the error's text matches; empty: the body arrives whole
        const QByteArray body = countedBody().left(200000);
        const QByteArray gzip = GzipData::compress(body);
        // The sign and size of the window bits select the wrapper in zlib: MAX_WBITS gives the
        // zlib header and checksum, and the negative value gives bare deflate data. Servers send
        // both under the name "deflate".
        const QByteArray zlib = GzipData::compress(body, Z_DEFAULT_COMPRESSION, MAX_WBITS);
        const QByteArray raw = GzipData::compress(body, Z_DEFAULT_COMPRESSION, -MAX_WBITS);
        const auto head
            = [](const QByteArray &fields) -> QByteArray { return "HTTP/1.1 200 OK\r\n" + fields + "\r\n"; };
        // The declared length is that of all the data, while just the first `sent` bytes follow. A
        // smaller `sent` thus makes a transfer that breaks off.
        const auto sized = [&](const QByteArray &coding, const QByteArray &data, qsizetype sent) -> QByteArray {
            return head("Content-Encoding: " + coding + "\r\nContent-Length: " + QByteArray::number(data.size())
                        + "\r\n")
                + data.left(sent);
        };
        // Sends the data as one chunk, with its size in hexadecimal as the format demands, and
        // then the empty chunk that ends the body.
        const auto chunked = [&](const QByteArray &coding, const QByteArray &data) -> QByteArray {
            return head("Content-Encoding: " + coding + "\r\nTransfer-Encoding: chunked\r\n")
                + QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n0\r\n\r\n";
        };
        const QString cut = QStringLiteral("Incomplete response");
        QTest::newRow("gzip") << sized("gzip", gzip, gzip.size()) << QString();
        QTest::newRow("deflate, zlib stream") << sized("deflate", zlib, zlib.size()) << QString();
        QTest::newRow("deflate, raw") << sized("deflate", raw, raw.size()) << QString();
        QTest::newRow("gzip in chunks") << chunked("gzip", gzip) << QString();
        // The pattern takes either message, since the missing part may be noticed by the transfer
        // or by the decompressor.
        QTest::newRow("gzip cut in half, length declared")
            << sized("gzip", gzip, gzip.size() / 2) << QStringLiteral("closed|Incomplete response");
        // Without a length or chunks the end of the connection is a legal end of the body. The
        // unfinished gzip stream is the one sign that something is missing.
        QTest::newRow("gzip cut in half, until the connection closes")
            << head("Content-Encoding: gzip\r\nConnection: close\r\n") + gzip.left(gzip.size() / 2) << cut;
        // The chunks are complete and properly ended here, so again it is the compressed stream
        // that has to reveal the cut.
        QTest::newRow("gzip cut in half, chunks ended") << chunked("gzip", gzip.left(gzip.size() / 2)) << cut;
        QTest::newRow("deflate cut in half, chunks ended") << chunked("deflate", zlib.left(zlib.size() / 2)) << cut;
        // The first 20 bytes are genuine, so decompression starts and then meets the damage. All
        // 20 + 2000 = 2020 declared bytes arrive, which rules out a length error.
        QTest::newRow("damaged gzip") << sized("gzip", gzip.left(20) + QByteArray(2000, '\xff'), 2020)
                                      << QStringLiteral("Damaged compressed data");
        // The body is not compressed at all: the request has to fail on the name of the coding
        // alone.
        QTest::newRow("unknown coding") << sized("br", body, body.size()) << QStringLiteral("Unknown content encoding");
        // "100" is hexadecimal for 256. The second chunk promises 256 bytes and brings 100 before
        // the connection closes.
        QTest::newRow("gzip, chunks cut short") << head("Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n")
                + "100\r\n" + gzip.left(256) + "\r\n100\r\n"
                + gzip.mid(256, 100) << QStringLiteral("closed|Incomplete response");
        // The client's parser takes a size line that is not a number for the last chunk: the body's
        // own end shows what is missing.
        QTest::newRow("gzip, chunk size not a number")
            << head("Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n") + "100\r\n" + gzip.left(256)
                + "\r\nzz\r\n" + gzip.mid(256) + "\r\n0\r\n\r\n"
            << cut;
    }
    void codingsAndChunks()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        // Each row gets a server of its own that writes the prepared bytes as they are.
        RawServer server([answer](RawServer::Connection &connection) { connection.send(answer.toStdString()); });
        HttpOptions options;
        options.stallTimeoutMs = 2000;
        HttpClient client(options);
        const QUrl url(server.url());
        if (error.isEmpty()) {
            QVERIFY(client.get(url).body == countedBody().left(200000));
        } else {
            const QString text = errorOf(client, url);
            QVERIFY2(text.contains(QRegularExpression(error)), qPrintable(text));
        }
    }

    void largeBodiesArriveWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("maxBytes");
        QTest::newRow("declared length") << QStringLiteral("/counted") << qint64(0);
        // A cap equal to the size must still let the body through: the limit is exceeded only from
        // the next byte on.
        QTest::newRow("declared length, cap equal to it") << QStringLiteral("/counted") << qint64(countedBody().size());
        // In chunks the total is not known beforehand, so the cap has to be checked against what
        // has arrived.
        QTest::newRow("chunks") << QStringLiteral("/counted-chunked") << qint64(0);
        QTest::newRow("chunks, cap equal to the body")
            << QStringLiteral("/counted-chunked") << qint64(countedBody().size());
    }
    void largeBodiesArriveWhole()
    {
        QFETCH(QString, path);
        QFETCH(qint64, maxBytes);
        HttpOptions options;
        options.maxBytes = maxBytes;
        HttpClient client(options);
        QVERIFY(client.get(QUrl(m_server.url(path))).body == countedBody());
    }

    void refusedConnectionThrows()
    {
        HttpClient client;
        // Nothing is expected to listen on port 1, so the connection itself fails, before any HTTP
        // is spoken.
        QVERIFY_THROWS_EXCEPTION(Error, client.get(QUrl(QStringLiteral("http://127.0.0.1:1/"))));
    }

    void progressKeepsATransferAlive()
    {
        HttpOptions options;
        // The whole body takes about 1600 ms, longer than this limit, but each byte comes 200 ms
        // after the last and starts the count anew.
        options.stallTimeoutMs = 1000;
        HttpClient client(options);
        QCOMPARE(client.get(QUrl(m_server.url("/trickle"))).body, QByteArray(8, 'x'));
    }

    void sizeCap_data()
    {
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<bool>("fits");
        QTest::newRow("no cap") << qint64(0) << true;
        QTest::newRow("cap equal to the body") << qint64(sizedLength) << true;
        QTest::newRow("cap one byte short") << qint64(sizedLength - 1) << false;
    }

    void sizeCap()
    {
        QFETCH(qint64, maxBytes);
        QFETCH(bool, fits);
        HttpOptions options;
        options.maxBytes = maxBytes;
        HttpClient client(options);
        const QUrl url(m_server.url("/sized"));
        if (fits) {
            QCOMPARE(client.get(url).body.size(), qsizetype(sizedLength));
        } else {
            // The message names the cap and not the size of the body, here 99999 bytes. The first
            // arg() fills %1 and the second %2.
            QCOMPARE(errorOf(client, url),
                     QStringLiteral("Response too large (more than %1 bytes): %2").arg(maxBytes).arg(url.toString()));
        }
    }

    void sizeCapStopsTheTransfer()
    {
        // The server holds back all but the first part of the body until the client has answered:
        // a client that went on reading would only end by the time-out.
        HttpOptions options;
        // Below the 256 KB that the server sends without waiting, so the cap is exceeded by data
        // that surely comes.
        options.maxBytes = 64 * 1024;
        options.stallTimeoutMs = 5000;
        HttpClient client(options);
        const QUrl url(m_server.url("/huge"));
        QElapsedTimer elapsed;
        elapsed.start();
        const QString error = errorOf(client, url);
        QVERIFY2(elapsed.elapsed() < options.stallTimeoutMs, "the transfer went on after the cap");
        QCOMPARE(error, QStringLiteral("Response too large (more than 65536 bytes): %1").arg(url.toString()));
        // Shows from the server's side that the body was not sent to its end.
        QVERIFY(m_hugeSent < hugeLength);
        // Wakes the server thread that may still be waiting at the gate. If a check above fails,
        // this line is not reached, and cleanupTestCase() does it.
        release();
    }

    void logsRequestsAndOutcomesWithoutSecrets()
    {
        HttpClient client;
        QUrl check(m_server.url("/check"));
        // The name and password are part of the requested address, yet the lines expected below
        // hold the address without them.
        check.setUserInfo(QStringLiteral("webmaster:pa55word"));
        {
            const HttpLogCapture log;
            client.get(QUrl(m_server.url("/set")));
            QCOMPARE(client.get(check).body, QByteArray("session=42"));
            QVERIFY_THROWS_EXCEPTION(Error, client.get(QUrl(m_server.url("/missing"))));

            // Each request logs two lines, one at the start and one with the outcome. The counts
            // are those of the bodies: "ok" has 2 bytes and "session=42" has 10. The cookie itself
            // does not appear.
            const QStringList expected = {
                QStringLiteral("GET %1").arg(m_server.url("/set")),
                QStringLiteral("GET %1 -> 200 2 bytes").arg(m_server.url("/set")),
                QStringLiteral("GET %1").arg(m_server.url("/check")),
                QStringLiteral("GET %1 -> 200 10 bytes").arg(m_server.url("/check")),
                QStringLiteral("GET %1").arg(m_server.url("/missing")),
                QStringLiteral("GET %1 failed: status 404, ContentNotFoundError").arg(m_server.url("/missing")),
            };
            QCOMPARE(log.lines(), expected);
        }
    }

    void cleanupTestCase() { release(); }

private:
    // Lets the huge body's provider go on (and so end) once the client has given up.
    void release()
    {
        {
            // The flag changes under the mutex, so the change cannot fall between a waiting
            // handler's check and its going to sleep, where the notification would be lost.
            const std::lock_guard lock(m_mutex);
            m_hugeOpen = true;
        }
        m_released.notify_all();
    }
    // Turns the outcome into text. A request that succeeds gives "(no error)", which matches none
    // of the expected messages, so a missing failure shows up as a failed comparison.
    static QString errorOf(HttpClient &client, const QUrl &url)
    {
        try {
            client.get(url);
        } catch (const Error &error) {
            return error.text();
        }
        return QStringLiteral("(no error)");
    }
    std::string userAgent()
    {
        // The copy is made while the lock is held, so the caller can use the result freely.
        const std::lock_guard lock(m_mutex);
        return m_userAgent;
    }
    std::string accept()
    {
        const std::lock_guard lock(m_mutex);
        return m_accept;
    }

    // What the server's handlers share with the test; the server is declared last so that it
    // stops before these go.
    std::mutex m_mutex;
    std::string m_userAgent;
    std::string m_accept;
    std::condition_variable m_released;
    bool m_hugeOpen = false;
    std::atomic<size_t> m_hugeSent = 0;
    LocalServer m_server;
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
