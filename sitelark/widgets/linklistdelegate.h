#pragma once

#include <QStyledItemDelegate>

// Draws list entries in their own colour (the item's foreground), selected ones too, and gives
// every entry the same size so that long lists lay out at once.
class LinkListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int ItemHeight = 13;

    explicit LinkListDelegate(QObject *parent = nullptr);

    void setExtent(int width) { m_extent = width; }
    int extent() const { return m_extent; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_extent = 2;
};
