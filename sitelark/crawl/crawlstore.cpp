/*
 * Keeps the queue and the results of a crawl in one SQLite table, with a small table of settings
 * beside it. A row enters as Queued through discover(), becomes Requesting in takeQueued() and
 * Done in complete(); one that needs no request enters as Done. Writes open a transaction when
 * none is open, and it lasts until commit(), so many changes share one commit. The counts are read
 * from the table once, at opening, and from then on discover() and complete() must keep them in
 * step with it.
 */
#include "crawl/crawlstore.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

using Crawl::Kind;
using Crawl::Row;

namespace {

// These numbers are stored in the file, as are those of Kind, so changing one would misread
// existing stores. In the counts a Requesting row is still a queued one.
enum State { Queued = 0, Requesting = 1, Done = 2 };

// Columns of a row, in the order rowAt reads them.
const QString RowColumns
    = QStringLiteral("address, status, kind, depth, found_on, anchor, nofollow, redirect, error, ms");

Row rowAt(const QSqlQuery &query)
{
    Row row;
    row.address = query.value(0).toString();
    row.status = query.value(1).toInt();
    row.kind = static_cast<Kind>(query.value(2).toInt());
    row.depth = query.value(3).toInt();
    row.foundOn = query.value(4).toString();
    row.anchor = query.value(5).toString();
    row.nofollow = query.value(6).toBool();
    row.redirect = query.value(7).toString();
    row.error = query.value(8).toString();
    row.ms = query.value(9).toLongLong();
    return row;
}

Error openFailed(const QString &fileName, const QString &reason)
{
    return Error(QCoreApplication::translate("Crawl", "Не удалось открыть базу обхода \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), reason));
}

QString connectionName()
{
    // Qt keeps connections by name for the whole process, so two stores open at once need
    // different names.
    static std::atomic<int> next{0};
    return QStringLiteral("crawlstore-%1").arg(next++);
}

} // namespace

CrawlStore::CrawlStore(const QString &fileName)
    : m_fileName(fileName), m_connection(connectionName()),
      m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection))
{
    m_db.setDatabaseName(fileName);
    // Run at each opening, on new and existing files alike. The index has the columns takeQueued()
    // filters and sorts by, in that order. The last statement puts back in the queue what an
    // interrupted run had taken but not finished.
    const QStringList setUp = {
        // The journal keeps every commit whole through a crash or a power loss.
        QStringLiteral("PRAGMA journal_mode=WAL"),
        QStringLiteral("PRAGMA synchronous=NORMAL"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS rows (id INTEGER PRIMARY KEY, address TEXT UNIQUE NOT NULL, "
                       "state INTEGER, page INTEGER, status INTEGER, kind INTEGER, depth INTEGER, found_on TEXT, "
                       "anchor TEXT, nofollow INTEGER, redirect TEXT, error TEXT, ms INTEGER)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS queue ON rows (state, page, depth, id)"),
        QStringLiteral("UPDATE rows SET state = %1 WHERE state = %2").arg(Queued).arg(Requesting),
    };
    QString reason;
    if (!m_db.open()) {
        reason = m_db.lastError().text();
    } else {
        for (const QString &statement : setUp) {
            QSqlQuery query(m_db);
            if (!query.exec(statement)) {
                reason = query.lastError().text();
                break;
            }
        }
    }
    if (!reason.isEmpty()) {
        // A constructor that throws gets no destructor call, so the connection is taken down here.
        // m_db must let go of it first, since Qt expects no user of a connection when it is
        // removed.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw openFailed(fileName, reason);
    }
    m_counts = countRows();
}

CrawlStore::~CrawlStore()
{
    try {
        commit();
    } catch (const Error &) {
        // What was committed before stays; the caller has been told of the failure already.
    }
    // The prepared queries use the connection too, so they go before it is closed and removed.
    for (std::optional<QSqlQuery> &query : m_prepared)
        query.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void CrawlStore::exec(const QString &statement) const
{
    QSqlQuery query(m_db);
    if (!query.exec(statement))
        writeFailed(query);
}

// Values are bound by position, so their order must be that of the question marks in the
// statement.
void CrawlStore::run(QSqlQuery &query, std::initializer_list<QVariant> values) const
{
    int index = 0;
    for (const QVariant &value : values)
        query.bindValue(index++, value);
    if (!query.exec())
        writeFailed(query);
}

// Prepares a statement on its first use and keeps it until the store is destroyed. The texts are
// indexed by Statement and must stand in its order. Callers share the one query, so its rows must
// be read before the same statement is run again.
QSqlQuery &CrawlStore::prepared(Statement statement) const
{
    std::optional<QSqlQuery> &query = m_prepared[size_t(statement)];
    if (!query) {
        static const QString texts[] = {
            QStringLiteral("SELECT 1 FROM rows WHERE address = ?"),
            QStringLiteral("INSERT OR IGNORE INTO rows (address, state, page, status, kind, depth, found_on, anchor, "
                           "nofollow, redirect, error, ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QStringLiteral("SELECT %1 FROM rows WHERE state = %2 AND page = ? ORDER BY depth, id LIMIT ?")
                .arg(RowColumns)
                .arg(Queued),
            QStringLiteral("UPDATE rows SET state = %1 WHERE address = ?").arg(Requesting),
            QStringLiteral(
                "UPDATE rows SET state = ?, status = ?, kind = ?, redirect = ?, error = ?, ms = ? WHERE address = ?"),
            QStringLiteral("SELECT state, kind FROM rows WHERE address = ?"),
        };
        query.emplace(m_db);
        // Their rows are read once, in order: nothing need be kept for going back.
        query->setForwardOnly(true);
        if (!query->prepare(texts[size_t(statement)]))
            writeFailed(*query);
    }
    return *query;
}

void CrawlStore::writeFailed(const QSqlQuery &query) const
{
    throw Error(QCoreApplication::translate("Crawl", "Не удалось записать базу обхода \"%1\": %2")
                    .arg(QDir::toNativeSeparators(m_fileName), query.lastError().text()));
}

void CrawlStore::begin()
{
    if (!m_inTransaction) {
        exec(QStringLiteral("BEGIN"));
        m_inTransaction = true;
    }
}

void CrawlStore::commit()
{
    if (!m_inTransaction)
        return;
    // Cleared before COMMIT, so that after a failure the next write begins a new transaction. The
    // rollback closes the old one, which would make that BEGIN fail; the writes since the last
    // commit are lost with it.
    m_inTransaction = false;
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const Error &) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// A missing key and a failed read both give an empty string, which Crawler takes as not yet set.
QString CrawlStore::setting(const QString &key) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    query.addBindValue(key);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

void CrawlStore::setSetting(const QString &key, const QString &value)
{
    begin();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"));
    run(query, {key, value});
}

bool CrawlStore::contains(const QString &address) const
{
    QSqlQuery &query = prepared(Statement::Contains);
    query.bindValue(0, address);
    const bool found = query.exec() && query.next();
    // Ends the read, which the kept query would otherwise hold open after its first row.
    query.finish();
    return found;
}

bool CrawlStore::discover(const Row &row, bool queued)
{
    // Most links name a known address: one bound value finds it, where the insert binds twelve.
    if (contains(row.address))
        return false;
    begin();
    QSqlQuery &query = prepared(Statement::Discover);
    run(query,
        {row.address, queued ? Queued : Done, row.kind == Kind::Page, row.status, int(row.kind), row.depth, row.foundOn,
         row.anchor, row.nofollow, row.redirect, row.error, row.ms});
    // The insert ignores an address that is already there and then changes no row, so the counts
    // must stay as they are.
    if (query.numRowsAffected() <= 0)
        return false;
    ++(queued ? m_counts.queued : m_counts.done);
    m_counts.broken += !queued && row.broken();
    m_counts.pages += row.kind == Kind::Page;
    return true;
}

// Gives the shallowest rows first and, within a depth, those found first, which makes the crawl
// breadth first. The rows are read to the end before they are marked, because marking changes the
// state that the query selects by.
QList<Row> CrawlStore::takeQueued(qsizetype count, bool pages)
{
    begin();
    QSqlQuery &query = prepared(Statement::TakeQueued);
    QList<Row> taken;
    run(query, {pages, count});
    while (query.next())
        taken << rowAt(query);
    query.finish();
    QSqlQuery &mark = prepared(Statement::MarkRequesting);
    for (const Row &row : std::as_const(taken))
        run(mark, {row.address});
    return taken;
}

void CrawlStore::complete(const Row &row)
{
    begin();
    // The counts follow the row from what it was to what it becomes.
    QSqlQuery &before = prepared(Statement::StateAndKind);
    run(before, {row.address});
    const bool known = before.next();
    const bool wasDone = known && before.value(0).toInt() == Done;
    const bool wasPage = known && before.value(1).toInt() == int(Kind::Page);
    before.finish();
    run(prepared(Statement::Complete), {Done, row.status, int(row.kind), row.redirect, row.error, row.ms, row.address});
    // Moves the row from queued to done once; completing it again leaves both counts alone.
    if (known && !wasDone) {
        --m_counts.queued;
        ++m_counts.done;
        m_counts.broken += row.broken();
    }
    // The difference is 1, 0 or -1: a page that turned out to be a Resource gives 0 - 1 and lowers
    // the count.
    m_counts.pages += (row.kind == Kind::Page) - wasPage;
}

CrawlStore::Counts CrawlStore::countRows() const
{
    // Built from isRequested(), here "0,1,2", so that the SQL and Row::broken() agree on the
    // kinds. The status test is written out below and must be changed together with broken().
    QStringList requested;
    for (const Kind kind : {Kind::Page, Kind::Resource, Kind::External, Kind::Other, Kind::Robots, Kind::Skipped}) {
        if (Crawl::isRequested(kind))
            requested << QString::number(int(kind));
    }
    // Row::broken() over the finished rows.
    const QString statement = QStringLiteral("SELECT SUM(state = %1), SUM(state <> %1), SUM(state = %1 AND kind IN "
                                             "(%2) AND (status = %3 OR status >= 400)), SUM(kind = %4) FROM rows")
                                  .arg(Done)
                                  .arg(requested.join(u','))
                                  .arg(Crawl::NoStatus)
                                  .arg(int(Kind::Page));
    QSqlQuery query(m_db);
    Counts counts;
    if (query.exec(statement) && query.next()) {
        // A comparison is 0 or 1 in SQLite, so the sums are counts. In an empty table they are
        // NULL, which reads as 0.
        counts.done = query.value(0).toLongLong();
        counts.queued = query.value(1).toLongLong();
        counts.broken = query.value(2).toLongLong();
        counts.pages = query.value(3).toLongLong();
    }
    return counts;
}

// Visits the rows one at a time in the order they were found, queued ones and those not yet
// committed included.
void CrawlStore::forEachRow(const std::function<void(const Row &)> &visit) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM rows ORDER BY id").arg(RowColumns)))
        throw openFailed(m_fileName, query.lastError().text());
    while (query.next())
        visit(rowAt(query));
}

// Holds the whole table in memory; for a large crawl forEachRow() needs one row at a time.
QList<Row> CrawlStore::rows() const
{
    QList<Row> rows;
    forEachRow([&rows](const Row &row) { rows << row; });
    return rows;
}
