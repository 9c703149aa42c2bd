/*
 * Keeps link entries as values beside the list items that draw them. m_entries, m_shown and the
 * item rows run in parallel: row N means the same link in all three, and openCurrent() and
 * copyCurrent() rely on it when they index m_entries by the current row. Changes either rebuild
 * the items through showEntries() or touch all three at the same row, then emit entriesChanged().
 * The right button and the keyboard lead to the same operations as the menu's actions.
 */
#include "widgets/linklistwidget.h"

#include "base/savedlist.h"
#include "base/webaddress.h"
#include "widgets/dialogs.h"
#include "widgets/guard.h"
#include "widgets/linklistdelegate.h"
#include "widgets/shell.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The item holds just the readable text and the brush; the original address and colour value stay
// in m_entries.
QListWidgetItem *makeItem(const QString &shown, const LinkEntry &entry)
{
    auto *item = new QListWidgetItem(shown);
    item->setForeground(QColor::fromRgb(Colors::toRgb(entry.color)));
    return item;
}

} // namespace

LinkListWidget::LinkListWidget(QWidget *parent) : QListWidget(parent), m_delegate(new LinkListDelegate(this))
{
    setItemDelegate(m_delegate);
    // Lets the view take one item's size for all, which holds because the delegate gives every
    // entry the same size.
    setUniformItemSizes(true);
}

QStringList LinkListWidget::texts() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const LinkEntry &entry : m_entries)
        result.append(entry.text);
    return result;
}

void LinkListWidget::setEntries(const QList<LinkEntry> &entries)
{
    m_entries = entries;
    showEntries();
    emit entriesChanged();
}

void LinkListWidget::append(const QString &text, ColorValue color)
{
    m_entries.append({text, color});
    m_shown.append(WebAddress::readable(text));
    addItem(makeItem(m_shown.constLast(), m_entries.constLast()));
    emit entriesChanged();
}

void LinkListWidget::apply(const std::function<void(QList<LinkEntry> &)> &filter)
{
    // The filter works on m_entries in place and may drop or reorder entries, so until
    // showEntries() has run the rows no longer match.
    filter(m_entries);
    showEntries();
    emit entriesChanged();
}

void LinkListWidget::deleteSelected()
{
    // From the last row up, so a removal shifts only rows already visited: with 1 and 3 selected,
    // 3 goes first and 1 is still row 1.
    for (int row = count() - 1; row >= 0; --row) {
        if (item(row)->isSelected()) {
            delete takeItem(row);
            m_entries.removeAt(row);
            m_shown.removeAt(row);
        }
    }
    // Sent once for the whole deletion, when the three lists match again.
    emit entriesChanged();
}

void LinkListWidget::openCurrent()
{
    // Entries come from any page: only web addresses go to the system.
    if (const int row = currentRow(); row >= 0)
        Shell::openWebAddress(m_entries.at(row).text);
}

void LinkListWidget::copyCurrent()
{
    if (const int row = currentRow(); row >= 0)
        QGuiApplication::clipboard()->setText(m_entries.at(row).text);
}

LinkListWidget::SaveDialog LinkListWidget::linksSaveDialog()
{
    return {QStringLiteral("Сохранение ссылок"), QStringLiteral("TXT-files (*.txt)"),
            QStringLiteral("Как бэ Капитан намекает, что не сохранено!")};
}

QString LinkListWidget::saveAs(const SaveDialog &dialog, const QString &proposedName, bool withoutHttp)
{
    // Saves the stored addresses from texts(), not the readable forms on screen.
    return saveTexts(window(), dialog, proposedName, withoutHttp ? SavedList::withoutHttp(texts()) : texts());
}

QString LinkListWidget::saveTexts(QWidget *parent, const SaveDialog &dialog, const QString &proposedName,
                                  const QStringList &texts)
{
    QString fileName = Dialogs::saveFileName(parent, dialog.caption, proposedName, dialog.filter);
    if (fileName.isEmpty()) {
        if (!dialog.cancelledMessage.isEmpty())
            Dialogs::showMessage(parent, dialog.cancelledMessage);
        return QString();
    }
    // "links" becomes "links.txt", while "links.csv" keeps its name; the caller gets the completed
    // name back.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".txt");
    SavedList::write(fileName, texts);
    return fileName;
}

void LinkListWidget::setPopupMenu(QMenu *menu, const PopupActions &actions)
{
    // Just the pointer is kept, so the menu must live as long as right clicks can reach it.
    m_popup = menu;
    // Skips a missing action; a null operation adds the action without connecting it, as the
    // separator needs.
    const auto add = [&](QAction *action, void (LinkListWidget::*operation)()) {
        if (!action)
            return;
        menu->addAction(action);
        if (operation)
            connect(action, &QAction::triggered, this, guarded([this, operation] { (this->*operation)(); }));
    };
    add(actions.open, &LinkListWidget::openCurrent);
    add(actions.copy, &LinkListWidget::copyCurrent);
    add(actions.separator, nullptr);
    if (actions.separator) {
        // Some styles draw a separator's text in it: the line stands alone.
        actions.separator->setText(QString());
        actions.separator->setSeparator(true);
    }
    add(actions.remove, &LinkListWidget::deleteSelected);
}

void LinkListWidget::updateExtent()
{
    // Measures the readable texts, since those are drawn: a widest text of 140 pixels gives an
    // extent of 142. The layout is then redone to take up the new extent.
    m_delegate->setExtent(m_delegate->widestText(font(), m_shown) + 2);
    doItemsLayout();
}

void LinkListWidget::showEntries()
{
    // Holds back repainting while the items are replaced one by one.
    setUpdatesEnabled(false);
    clear();
    m_shown.clear();
    m_shown.reserve(m_entries.size());
    for (const LinkEntry &entry : std::as_const(m_entries)) {
        m_shown.append(WebAddress::readable(entry.text));
        addItem(makeItem(m_shown.constLast(), entry));
    }
    setUpdatesEnabled(true);
}

void LinkListWidget::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Backspace types the character 127; the Delete key types none here.
    const bool deleteCharacter = event->key() == Qt::Key_Backspace ? event->modifiers().testFlag(Qt::ControlModifier)
                                                                   : event->text() == QChar(127);
    // The Delete key is left to the base class even where its event carries the character 127, and
    // so is Backspace without Ctrl.
    if (deleteCharacter && event->key() != Qt::Key_Delete)
        return runGuarded([this] { deleteSelected(); }, window());
    QListWidget::keyPressEvent(event);
}

void LinkListWidget::mousePressEvent(QMouseEvent *event)
{
    // Without entries or a menu the right button is an ordinary press.
    if (event->button() != Qt::RightButton || count() == 0 || !m_popup)
        return QListWidget::mousePressEvent(event);
    QListWidgetItem *entry = itemAt(event->position().toPoint());
    if (m_rightClick == RightClick::Selects) {
        setCurrentItem(entry);
        if (!entry)
            clearSelection();
    } else if (entry) {
        // NoUpdate moves the current entry and leaves the selection alone, so "remove" still acts
        // on all the selected entries.
        setCurrentItem(entry, QItemSelectionModel::NoUpdate);
    } else if (m_rightClick == RightClick::KeepsSelectionNoneBelow) {
        setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    }
    m_popup->popup(event->globalPosition().toPoint());
}

void LinkListWidget::focusInEvent(QFocusEvent *event)
{
    // Back from the pop-up the view would make the first entry current; after a right click
    // below the entries none must be, so the menu's open and copy find none.
    if (m_rightClick != RightClick::KeepsSelection && event->reason() == Qt::PopupFocusReason
        && !currentIndex().isValid()) {
        // Skips the item view's own handler, which picks a first current entry, but keeps the
        // scroll area's; the repaint shows the new focus state.
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
        return;
    }
    QListWidget::focusInEvent(event);
}
