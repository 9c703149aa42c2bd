// The crawl's database: discovery order, the queue, outcomes, and what an interruption leaves.
#include "base/error.h"
#include "crawl/crawlstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Crawl::Kind;
using Crawl::Row;

namespace {

// Sets just what is known when an address is discovered. The outcome fields keep their defaults,
// and the queue test relies on that when it expects Crawl::NoStatus.
Row found(const QString &address, Kind kind, int depth, const QString &foundOn = {})
{
    Row row;
    row.address = address;
    row.kind = kind;
    row.depth = depth;
    row.foundOn = foundOn;
    return row;
}

// Keeps the order of the rows, so comparing the result checks the order as well as the content.
QStringList addresses(const QList<Row> &rows)
{
    QStringList list;
    for (const Row &row : rows)
        list << row.address;
    return list;
}

} // namespace

// Each test works on its own database in a temporary directory. A row goes through discover(),
// which records and may queue it, then takeQueued(), which hands it out, then complete(), which
// stores its outcome. rows() and counts() show the state in between.
class TestCrawlStore : public QObject
{
    Q_OBJECT

private slots:
    void discoveryOrderAndFirstFinding()
    {
        // Declared before the store, so it is destroyed after it: the database is closed by the
        // time its directory is removed.
        QTemporaryDir dir;
        CrawlStore store(dir.filePath(QStringLiteral("crawl.db")));
        QVERIFY(store.discover(found("http://s/", Kind::Page, 0), true));
        QVERIFY(store.discover(found("http://s/b", Kind::Page, 1, "http://s/"), true));
        // With false the row is recorded but not queued: it counts as done at once, and no request
        // will be handed out for it.
        QVERIFY(store.discover(found("mailto:a@s", Kind::Other, 1, "http://s/"), false));
        // A second finding of an address returns false and changes nothing: depth 1 and the first
        // foundOn are checked below.
        QVERIFY(!store.discover(found("http://s/b", Kind::Page, 2, "http://s/c"), true));
        QVERIFY(store.contains(QStringLiteral("http://s/b")));
        QVERIFY(!store.contains(QStringLiteral("http://s/c")));

        const QList<Row> rows = store.rows();
        QCOMPARE(addresses(rows), QStringList({"http://s/", "http://s/b", "mailto:a@s"}));
        QCOMPARE(rows[1].foundOn, QStringLiteral("http://s/"));
        QCOMPARE(rows[1].depth, 1);
        QCOMPARE(rows[2].kind, Kind::Other);
        const CrawlStore::Counts counts = store.counts();
        // Done is the mailto row, queued are the two addresses of s. Both of these are of
        // Kind::Page, which makes two pages.
        QCOMPARE(counts.done, 1);
        QCOMPARE(counts.queued, 2);
        QCOMPARE(counts.pages, 2);
    }

    void queueByDepthThenFinding()
    {
        QTemporaryDir dir;
        CrawlStore store(dir.filePath(QStringLiteral("crawl.db")));
        // The deeper page is discovered first, so that order by depth and order of discovery give
        // different results.
        store.discover(found("http://s/deep", Kind::Page, 2), true);
        store.discover(found("http://s/a", Kind::Page, 1), true);
        store.discover(found("http://s/img.png", Kind::Resource, 1), true);
        store.discover(found("http://other/", Kind::External, 1), true);
        store.discover(found("http://s/b", Kind::Page, 1), true);

        // The first argument limits how many rows are taken, the second chooses pages or
        // everything else. Both pages of depth 1 go before the one of depth 2, and among equals
        // the one found earlier goes first.
        QCOMPARE(addresses(store.takeQueued(2, true)), QStringList({"http://s/a", "http://s/b"}));
        QCOMPARE(addresses(store.takeQueued(5, true)), QStringList({"http://s/deep"}));
        // Rows once taken are not handed out again, although none of them is complete yet.
        QVERIFY(store.takeQueued(5, true).isEmpty());
        const QList<Row> checks = store.takeQueued(5, false);
        QCOMPARE(addresses(checks), QStringList({"http://s/img.png", "http://other/"}));

        Row outcome = checks[0];
        outcome.status = 404;
        outcome.ms = 12;
        store.complete(outcome);
        outcome = checks[1];
        outcome.error = QStringLiteral("Host not found");
        store.complete(outcome);
        // Built afresh rather than taken from the queue: the outcome still reaches the stored row,
        // as rows[1] shows below.
        Row page = found("http://s/a", Kind::Page, 1);
        page.status = 200;
        page.redirect = QStringLiteral("http://s/a/");
        store.complete(page);

        const CrawlStore::Counts counts = store.counts();
        QCOMPARE(counts.done, 3);
        QCOMPARE(counts.queued, 2); // being requested
        // The 404 and the host that was not found. The page with status 200 and a redirect is not
        // counted as broken.
        QCOMPARE(counts.broken, 2);
        const QList<Row> rows = store.rows();
        // rows() keeps the order of discovery, whatever was taken or completed first: deep, a,
        // img.png, other, b.
        QCOMPARE(rows[1].redirect, QStringLiteral("http://s/a/"));
        QCOMPARE(rows[2].status, 404);
        QCOMPARE(rows[2].ms, 12);
        // Only an error was set on this outcome, so the status stays at its default.
        QCOMPARE(rows[3].status, Crawl::NoStatus);
        QCOMPARE(rows[3].error, QStringLiteral("Host not found"));
    }

    void aNewRunRequestsAgainWhatWasBeingRequested()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("crawl.db"));
        // Declared outside the block below, because the counts of the first store are compared
        // after it is gone.
        CrawlStore::Counts counted;
        {
            CrawlStore store(file);
            store.setSetting(QStringLiteral("start"), QStringLiteral("http://s/"));
            store.discover(found("http://s/", Kind::Page, 0), true);
            store.discover(found("http://s/a", Kind::Page, 1), true);
            store.discover(found("http://s/x.png", Kind::Resource, 1), true);
            store.discover(found("mailto:a@s", Kind::Other, 1), false);
            // The image is the one queued row that is not a page, as the mailto row was recorded
            // as done.
            const QList<Row> taken = store.takeQueued(1, false);
            QCOMPARE(taken.size(), 1);
            Row outcome = taken.first();
            outcome.status = 500;
            store.complete(outcome);
            // Takes the start page, of depth 0, and leaves it without an outcome, as an
            // interrupted run would.
            QCOMPARE(store.takeQueued(1, true).size(), 1);
            store.commit();
            counted = store.counts();
        }
        CrawlStore store(file);
        // Counted as the rows changed, and counted from the rows: the same.
        QCOMPARE(store.counts().done, counted.done);
        QCOMPARE(store.counts().queued, counted.queued);
        QCOMPARE(store.counts().broken, counted.broken);
        QCOMPARE(store.counts().pages, counted.pages);
        // The mailto row and the image. The image's status 500 also makes it the one broken row.
        QCOMPARE(counted.done, 2);
        QCOMPARE(counted.broken, 1);
        QCOMPARE(store.setting(QStringLiteral("start")), QStringLiteral("http://s/"));
        QCOMPARE(store.setting(QStringLiteral("unset")), QString());
        // The start page was taken before the store closed but never completed, so it is queued
        // again, ahead of the deeper page.
        QCOMPARE(addresses(store.takeQueued(5, true)), QStringList({"http://s/", "http://s/a"}));
    }

    void aCrashKeepsWhatWasCommitted()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("crawl.db"));
        // Stays open while its files are copied, so that nothing done on closing it can reach the
        // copy.
        CrawlStore store(file);
        store.discover(found("http://s/", Kind::Page, 0), true);
        store.commit();
        store.discover(found("http://s/uncommitted", Kind::Page, 1), true);
        // The files as a crash at this moment leaves them.
        const QString copy = dir.filePath(QStringLiteral("copy.db"));
        QVERIFY(QFile::copy(file, copy));
        // In SQLite's write-ahead mode, committed rows may still be in this log and not in the
        // main file. Without it the copy could lack the committed row.
        if (QFile::exists(file + QStringLiteral("-wal")))
            QVERIFY(QFile::copy(file + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
        CrawlStore recovered(copy);
        QCOMPARE(addresses(recovered.rows()), QStringList({"http://s/"}));
    }

    void filesThatAreNotCrawlDatabases()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        // Closing writes out what is buffered, so the store meets all 4096 bytes.
        file.close();
        // Two ways to fail: a file that is no database, and a database in a directory that does
        // not exist.
        for (const QString &path : {text, dir.filePath(QStringLiteral("missing/crawl.db"))}) {
            try {
                // The constructor itself must throw, and the message must name the path. Reaching
                // the next line fails the test.
                CrawlStore store(path);
                QFAIL("opened");
            } catch (const Error &e) {
                QVERIFY2(e.text().contains(path), qPrintable(e.text()));
            }
        }
        QCOMPARE(QFile(text).size(), 4096); // left as it was
    }
};

QTEST_GUILESS_MAIN(TestCrawlStore)
#include "tst_crawlstore.moc"
