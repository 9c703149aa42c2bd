/*
 * Moves link entries in and out of a plain list widget, which is itself the store: nothing is
 * cached here, and reads go back to the items. Items are built in one helper, so the colour value
 * and the brush agree. Filtering reads all entries, changes the copy and rebuilds the items.
 */
#include "widgets/linklistview.h"

#include <QListWidget>

namespace LinkListView {

namespace {

QListWidgetItem *makeItem(const QString &text, ColorValue color)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, color);
    item->setForeground(QColor::fromRgb(Colors::toRgb(color)));
    return item;
}

} // namespace

ColorValue color(const QListWidget *list, int row)
{
    // The row must exist: item() gives null outside the list, and it is dereferenced here.
    return list->item(row)->data(Qt::UserRole).value<ColorValue>();
}

QList<LinkEntry> entries(const QListWidget *list)
{
    QList<LinkEntry> result;
    result.reserve(list->count());
    for (int row = 0, n = list->count(); row < n; ++row)
        result.append({list->item(row)->text(), color(list, row)});
    return result;
}

QStringList texts(const QListWidget *list)
{
    QStringList result;
    result.reserve(list->count());
    for (int row = 0, n = list->count(); row < n; ++row)
        result.append(list->item(row)->text());
    return result;
}

void setEntries(QListWidget *list, const QList<LinkEntry> &entries)
{
    list->setUpdatesEnabled(false);
    // Clearing deletes the old items, so selection and current item are lost, after apply() too.
    list->clear();
    for (const LinkEntry &entry : entries)
        list->addItem(makeItem(entry.text, entry.color));
    list->setUpdatesEnabled(true);
}

void append(QListWidget *list, const QString &text, ColorValue color)
{
    list->addItem(makeItem(text, color));
}

void apply(QListWidget *list, const std::function<void(QList<LinkEntry> &)> &filter)
{
    QList<LinkEntry> current = entries(list);
    filter(current);
    setEntries(list, current);
}

void deleteSelected(QListWidget *list)
{
    // Going down keeps unvisited rows valid; takeItem() hands over ownership, hence the delete.
    for (int row = list->count() - 1; row >= 0; --row) {
        if (list->item(row)->isSelected())
            delete list->takeItem(row);
    }
}

} // namespace LinkListView
