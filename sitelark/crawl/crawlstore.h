#pragma once

#include "crawl/crawlrow.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

// The frontier and the results of a crawl in an SQLite file, so that a large crawl keeps little in
// memory and goes on after an interruption. Writes gather in a transaction until commit(); what was
// committed survives a crash of the program or the machine, and the file is never left unreadable.
class CrawlStore
{
public:
    // Opens the database file, making it when new; addresses that were being requested when an
    // earlier run stopped are queued again. Throws Error naming the file when it cannot be opened
    // or is not a crawl database.
    explicit CrawlStore(const QString &fileName);
    // Commits what is pending, when it can.
    ~CrawlStore();
    CrawlStore(const CrawlStore &) = delete;
    CrawlStore &operator=(const CrawlStore &) = delete;

    // A setting of the crawl (the start address, the options) kept with it; empty when unset.
    QString setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value);

    // Adds an address found for the first time, after every address known so far: queued to be
    // requested, or final as it stands (a row that is never requested). False when it is known.
    bool discover(const Crawl::Row &row, bool queued);
    bool contains(const QString &address) const;

    // Up to count queued addresses, pages (kind Page) or the others, by depth and then in the
    // order they were found; they count as being requested until complete() or a new run.
    QList<Crawl::Row> takeQueued(qsizetype count, bool pages);
    // Records the outcome of a request: status, kind, final address, error, time.
    void complete(const Crawl::Row &row);

    // Ends the pending transaction. Throws Error when the file cannot be written (a full disk):
    // what was committed before stays.
    void commit();

    struct Counts
    {
        qsizetype done = 0;
        qsizetype queued = 0; // to be requested, or being requested
        qsizetype broken = 0;
        qsizetype pages = 0; // of kind Page, in any state
    };
    // Kept as the rows change: reading them costs nothing.
    Counts counts() const { return m_counts; }
    // Every row, in the order the addresses were found.
    QList<Crawl::Row> rows() const;
    // Each row in turn, in the same order, without holding them all. Throws Error when the rows
    // cannot be read.
    void forEachRow(const std::function<void(const Crawl::Row &)> &visit) const;

private:
    enum class Statement { Contains, Discover, TakeQueued, MarkRequesting, Complete, StateAndKind, Count };
    // The statement, prepared once.
    QSqlQuery &prepared(Statement statement) const;
    void exec(const QString &statement) const;
    // The counts read from the rows, once at the start.
    Counts countRows() const;
    // Binds the values in order and runs the prepared query.
    void run(QSqlQuery &query, std::initializer_list<QVariant> values) const;
    [[noreturn]] void writeFailed(const QSqlQuery &query) const;
    void begin();

    QString m_fileName;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    Counts m_counts;
    mutable std::array<std::optional<QSqlQuery>, size_t(Statement::Count)> m_prepared;
};
