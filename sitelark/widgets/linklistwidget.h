#pragma once

#include "base/linkentry.h"

#include <QListWidget>
#include <QStringList>
#include <functional>

class LinkListDelegate;
class QMenu;

// The coloured link list: its entries are one value that every change goes through, each drawn in
// its colour at a uniform size. The right button makes the entry under the pointer current and
// opens the pop-up menu; Ctrl+Backspace (the character 127) deletes the selected entries.
class LinkListWidget : public QListWidget
{
    Q_OBJECT

public:
    // The pop-up's entries; any may be missing.
    struct PopupActions
    {
        QAction *open = nullptr; // the current entry in the system's browser
        QAction *copy = nullptr; // the current entry to the clipboard
        QAction *separator = nullptr;
        QAction *remove = nullptr; // the selected entries
    };

    explicit LinkListWidget(QWidget *parent = nullptr);

    const QList<LinkEntry> &entries() const { return m_entries; }
    QStringList texts() const;
    // Replaces the entries and shows them.
    void setEntries(const QList<LinkEntry> &entries);
    void append(const QString &text, ColorValue color);
    // Runs a filter over the entries and shows the result.
    void apply(const std::function<void(QList<LinkEntry> &)> &filter);
    // Deletes the selected entries; the current entry stays where it was.
    void deleteSelected();
    // Opens the current entry when it is an absolute http or https address.
    void openCurrent();
    void copyCurrent();

    // Fills the menu with the actions, connects them, and opens it on the right button.
    void setPopupMenu(QMenu *menu, const PopupActions &actions);
    QMenu *popupMenu() const { return m_popup; }
    // What a right click does before the pop-up opens.
    enum class RightClick {
        KeepsSelection,          // the entry under the pointer becomes current; below the last one
                                 // the current entry stays
        KeepsSelectionNoneBelow, // the same, but below the last entry no entry is current
        Selects,                 // the entry under the pointer is selected; below the last one none is
    };
    void setRightClick(RightClick mode) { m_rightClick = mode; }

    // The save dialog's caption and file filter, and the message shown when the user cancels it
    // (none when empty).
    struct SaveDialog
    {
        QString caption;
        QString filter;
        QString cancelledMessage;
    };
    // The dialog of the windows that save found links.
    static SaveDialog linksSaveDialog();
    // Asks for a file name, proposing the given one (in the folder last used, see SaveLocation),
    // and writes the texts (without a leading "http://" when asked); returns the name written, or
    // an empty text when the user cancelled. A name without an extension gets ".txt".
    QString saveAs(const SaveDialog &dialog, const QString &proposedName, bool withoutHttp);
    // The same for texts of another list, over the parent window.
    static QString saveTexts(QWidget *parent, const SaveDialog &dialog, const QString &proposedName,
                             const QStringList &texts);

    // The horizontal extent: the widest entry plus 2 pixels. Measuring every entry costs time on
    // long lists, so the owner asks for it when a fill is complete.
    void updateExtent();

signals:
    // The entries have changed, whoever changed them.
    void entriesChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void showEntries();

    QList<LinkEntry> m_entries;
    // Each entry as it is drawn: as a browser's address bar shows it (WebAddress::readable).
    QStringList m_shown;
    LinkListDelegate *m_delegate;
    QMenu *m_popup = nullptr;
    RightClick m_rightClick = RightClick::KeepsSelection;
};
