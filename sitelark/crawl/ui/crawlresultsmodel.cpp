/*
 * Feeds crawl rows to Qt's views in batches. append only queues a row and starts a timer; flush,
 * called by the timer or directly, moves the queue into the visible rows under one insert notice.
 * data answers from the visible rows only, so a waiting row cannot be seen until the flush.
 * References from row() may dangle after a flush or clear, as the vector can move or drop its
 * rows.
 */
#include "crawl/ui/crawlresultsmodel.h"

#include <QBrush>
#include <QColor>

using Crawl::Row;

namespace {

QString kindText(Crawl::Kind kind)
{
    switch (kind) {
    case Crawl::Kind::Page: return QStringLiteral("страница");
    case Crawl::Kind::Resource: return QStringLiteral("ресурс");
    case Crawl::Kind::External: return QStringLiteral("внешняя");
    case Crawl::Kind::Other: return QStringLiteral("другая схема");
    case Crawl::Kind::Robots: return QStringLiteral("запрещена robots.txt");
    case Crawl::Kind::Skipped: return QStringLiteral("пропущена");
    }
    return {};
}

// Addresses never requested first, then those without an answer, then by status.
int statusOrder(const Row &row)
{
    // With -1 and 0 below any real status code, sorting upwards gives unrequested, unanswered,
    // 200, 404.
    if (!Crawl::isRequested(row.kind))
        return -1;
    return row.status == Crawl::NoStatus ? 0 : row.status;
}

} // namespace

CrawlResultsModel::CrawlResultsModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_batch.setSingleShot(true);
    m_batch.setInterval(BatchMs);
    connect(&m_batch, &QTimer::timeout, this, &CrawlResultsModel::flush);
}

void CrawlResultsModel::append(const Row &row)
{
    m_pending.push_back(row);
    // A running timer is not restarted, or a steady stream of rows would keep putting the flush
    // off.
    if (!m_batch.isActive())
        m_batch.start();
}

void CrawlResultsModel::flush()
{
    // Needed when the caller flushes early: the timer would otherwise fire for a batch already
    // taken.
    m_batch.stop();
    // An empty batch would announce a range whose last row lies before its first.
    if (m_pending.empty())
        return;
    const int first = int(m_rows.size());
    // Qt wants the range, last row included, before the data changes: with 5 rows shown and 3
    // waiting it is 5 to 7.
    beginInsertRows({}, first, first + int(m_pending.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(m_pending.begin()), std::make_move_iterator(m_pending.end()));
    endInsertRows();
    m_pending.clear();
}

void CrawlResultsModel::clear()
{
    // Waiting rows go too, or they would turn up in the emptied table at the next flush.
    m_batch.stop();
    m_pending.clear();
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CrawlResultsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CrawlResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CrawlResultsModel::text(const Row &row, int column)
{
    switch (column) {
    case Address: return row.address;
    case Status:
        if (!Crawl::isRequested(row.kind))
            return {};
        return row.status == Crawl::NoStatus ? QStringLiteral("ошибка") : QString::number(row.status);
    case Kind: return kindText(row.kind);
    case Depth: return QString::number(row.depth);
    case FoundOn: return row.foundOn;
    case Anchor: return row.anchor;
    case Nofollow: return row.nofollow ? QStringLiteral("да") : QStringLiteral("нет");
    case Redirect: return row.redirect;
    case Error: return row.error;
    case Ms: return Crawl::isRequested(row.kind) ? QString::number(row.ms) : QString();
    }
    return {};
}

QVariant CrawlResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &r = row(index.row());
    switch (role) {
    case Qt::DisplayRole: return text(r, index.column());
    // Numbers are returned as numbers, so that 9 sorts before 10; as text it would come after.
    case SortRole:
        switch (index.column()) {
        case Status: return statusOrder(r);
        case Depth: return r.depth;
        case Ms: return r.ms;
        default: return text(r, index.column());
        }
    case Qt::ForegroundRole:
        // The column is not looked at, so a broken row is red in all its cells.
        if (r.broken())
            return QBrush(QColor(Qt::red));
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Status || index.column() == Depth || index.column() == Ms)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    return {};
}

QVariant CrawlResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The captions follow the order of the Column enum; a new column needs its caption at the same
    // position.
    static const QStringList captions = {QStringLiteral("Адрес"),
                                         QStringLiteral("Статус"),
                                         QStringLiteral("Тип"),
                                         QStringLiteral("Глубина"),
                                         QStringLiteral("Найден на странице"),
                                         QStringLiteral("Текст ссылки"),
                                         QStringLiteral("nofollow"),
                                         QStringLiteral("Перенаправление"),
                                         QStringLiteral("Ошибка"),
                                         QStringLiteral("Время, мс")};
    return captions.value(section);
}
