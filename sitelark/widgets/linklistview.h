#pragma once

#include "base/linkentry.h"

#include <QStringList>
#include <functional>

class QListWidget;

// The link list as a list widget holds it: each item's text, its colour value (Qt::UserRole) and
// the brush it is drawn with (Qt::ForegroundRole).
namespace LinkListView {

ColorValue color(const QListWidget *list, int row);
QList<LinkEntry> entries(const QListWidget *list);
QStringList texts(const QListWidget *list);
// Replaces the list's items by the entries.
void setEntries(QListWidget *list, const QList<LinkEntry> &entries);
void append(QListWidget *list, const QString &text, ColorValue color);
// Runs a filter over the list's entries and shows the result.
void apply(QListWidget *list, const std::function<void(QList<LinkEntry> &)> &filter);
// Deletes the selected items from the last to the first; the current item stays where it was.
void deleteSelected(QListWidget *list);

} // namespace LinkListView
