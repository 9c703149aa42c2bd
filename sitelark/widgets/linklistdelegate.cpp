#include "widgets/linklistdelegate.h"

#include <QApplication>
#include <QPainter>

LinkListDelegate::LinkListDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

void LinkListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QVariant foreground = index.data(Qt::ForegroundRole);
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor color = foreground.isValid()
        ? foreground.value<QBrush>().color()
        : opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(color);
    painter->drawText(opt.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QSize LinkListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(m_extent, ItemHeight);
}
