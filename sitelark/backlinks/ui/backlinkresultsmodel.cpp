/*
 * Holds the results as finished texts. add() takes the texts of each line from
 * Backlinks::fields(), translates some words and inserts the rows so that m_rows stays sorted by
 * order; data() then only looks them up. The Column enum, the captions and the texts correspond by
 * position, so they must change together. Status and verdict are also kept untranslated, for
 * sorting and colouring.
 */
#include "backlinks/ui/backlinkresultsmodel.h"

#include "backlinks/resultformat.h"
#include "backlinks/ui/verdictcolor.h"

#include <algorithm>

namespace {

// The words of the command's results that the window shows in Russian.
QString shown(int column, const QString &text)
{
    static const QHash<QString, QString> words = {{QStringLiteral("error"), QStringLiteral("ошибка")},
                                                  {QStringLiteral("yes"), QStringLiteral("да")},
                                                  {QStringLiteral("no"), QStringLiteral("нет")},
                                                  {QStringLiteral("allowed"), QStringLiteral("разрешена")},
                                                  {QStringLiteral("disallowed"), QStringLiteral("запрещена")}};
    // Only these columns hold fixed words. An anchor that happens to read "no" must stay as the
    // page has it, and a text not in the table, such as "404", passes unchanged.
    const bool worded = column == BacklinkResultsModel::Status || column == BacklinkResultsModel::Visible
        || column == BacklinkResultsModel::RobotsTxt;
    return worded ? words.value(text, text) : text;
}

} // namespace

void BacklinkResultsModel::add(const Backlinks::DonorPage &page, int order)
{
    // The rows are gathered first because beginInsertRows() must be told their number before the
    // model changes.
    std::vector<Row> added;
    const auto addRow = [&](const Backlinks::Backlink *link) {
        QStringList texts = Backlinks::fields(page, link);
        for (int column = 0; column < texts.size(); ++column)
            texts[column] = shown(column, texts[column]);
        added.push_back({order, page.status, Backlinks::verdict(page, link), texts});
    };
    if (page.links.isEmpty())
        addRow(nullptr);
    for (const Backlinks::Backlink &link : page.links)
        addRow(&link);
    // Finds the first row of a later donor. With rows of orders 0, 0, 2, a page of order 1 goes in
    // at index 2. This works only while m_rows is sorted by order.
    const auto at = std::ranges::upper_bound(m_rows, order, {}, &Row::order);
    const int first = int(at - m_rows.begin());
    // The last index is inclusive. A page gives at least one row, so it is never below the first.
    beginInsertRows({}, first, first + int(added.size()) - 1);
    m_rows.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
}

void BacklinkResultsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int BacklinkResultsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BacklinkResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BacklinkResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return row.texts.value(index.column());
    case SortRole:
        // As a number a failed page, status 0, sorts before 200; its text would not sort among the
        // codes.
        if (index.column() == Status)
            return row.status;
        return row.texts.value(index.column());
    case Qt::ForegroundRole:
        // Other columns return an empty value, which leaves the view its usual text colour.
        if (index.column() == Verdict)
            return verdictColor(row.verdict);
        break;
    default: break;
    }
    return {};
}

QVariant BacklinkResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = {QStringLiteral("Страница донора"),
                                         QStringLiteral("Код ответа"),
                                         QStringLiteral("Конечный адрес"),
                                         QStringLiteral("Итог"),
                                         QStringLiteral("Ссылка"),
                                         QStringLiteral("Анкор"),
                                         QStringLiteral("rel"),
                                         QStringLiteral("Видна"),
                                         QStringLiteral("meta robots"),
                                         QStringLiteral("X-Robots-Tag"),
                                         QStringLiteral("canonical"),
                                         QStringLiteral("robots.txt"),
                                         QStringLiteral("Ошибка")};
    // The range test also protects the lookup in captions below.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return captions[section];
}
