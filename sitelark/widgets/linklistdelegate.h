#pragma once

#include <QStyledItemDelegate>
#include <memory>

class TextWidths;

// Draws list entries in their own colour (the item's foreground), selected ones in the palette's
// highlighted-text colour, and gives every entry the same size so that long lists lay out at once.
class LinkListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int ItemHeight = 13;

    explicit LinkListDelegate(QObject *parent = nullptr);
    ~LinkListDelegate() override;

    void setExtent(int width) { m_extent = width; }
    int extent() const { return m_extent; }

    // The widest of the texts in the font, as QFontMetrics::horizontalAdvance gives it (0 for none).
    // What it learns about the font is kept for the next call.
    int widestText(const QFont &font, const QStringList &texts);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_extent = 2;
    std::unique_ptr<TextWidths> m_widths;
};
