#pragma once

#include "backlinks/donorpage.h"

#include <QAbstractTableModel>
#include <vector>

// The results of a backlink check as a table: a row a donor page and acceptor link (one for a page
// without such a link), in the columns of the command's results, kept in the donor list's order
// whatever order the pages are checked in.
class BacklinkResultsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Page,
        Status,
        Final,
        Verdict,
        Link,
        Anchor,
        Rel,
        Visible,
        MetaRobots,
        XRobots,
        Canonical,
        RobotsTxt,
        Error,
        ColumnCount
    };
    // What the columns sort by: the status as a number, the text shown for the others.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // Adds the rows of a checked page; order is its place in the donor list.
    void add(const Backlinks::DonorPage &page, int order);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        int order;
        int status;
        Backlinks::Verdict verdict;
        QStringList texts;
    };
    std::vector<Row> m_rows;
};
