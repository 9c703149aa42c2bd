#pragma once

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <utility>

// Whether a window's controls show their whole texts in the fonts and style in use, and lie where
// nothing hides them. Each finding is a message naming the window, the control and the pixels.
namespace TextFit {

// The room a control's text needs (across: with the style's frame, margins and indicator; down:
// its lines) and the room it gets.
struct Room
{
    QSize needed;
    QSize given;
};

inline int textWidth(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

inline Room pushButtonRoom(const QPushButton *button)
{
    // The option leaves the text out: a style's least width for any captioned button is no room
    // the text itself needs.
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->autoDefault() || button->isDefault() ? QStyleOptionButton::AutoDefaultButton
                                                                   : QStyleOptionButton::None;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QSize contents(textWidth(button, button->text()), button->fontMetrics().height());
    if (!button->icon().isNull())
        contents.rwidth() += button->iconSize().width() + 4;
    const QSize needed = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, button);
    return {{needed.width(), contents.height()}, button->size()};
}

inline Room comboBoxRoom(const QComboBox *combo)
{
    // Every item may become the shown one.
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int width = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            width += combo->iconSize().width() + 4;
        widest = std::max(widest, width);
    }
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field
        = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return {{widest, combo->fontMetrics().height()}, field.size()};
}

inline Room groupBoxRoom(const QGroupBox *box)
{
    // The title needs its text and the style's room around it; the frame gives the box's width.
    return {{box->minimumSizeHint().width(), 0}, box->size()};
}

// The text's room, or none for a control without text.
inline Room textRoom(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return {};
        return {label->minimumSizeHint(), label->size()};
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text().isEmpty() ? Room() : pushButtonRoom(button);
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text().isEmpty()
            ? Room()
            : Room{{button->sizeHint().width(), button->fontMetrics().height()}, button->size()};
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() || combo->count() == 0 ? Room() : comboBoxRoom(combo);
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title().isEmpty() ? Room() : groupBoxRoom(box);
    return {};
}

// Controls that lay out their own children (a spin box's editor, a scroll area's bars, a menu
// bar's overflow button) are one control here; their insides are not checked.
inline bool isInsideControl(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (parent->inherits("QAbstractSpinBox") || parent->inherits("QComboBox") || parent->inherits("QMenuBar")
            || qobject_cast<const QAbstractScrollArea *>(parent))
            return true;
    }
    return false;
}

inline bool holds(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

// The controls the window shows, and those it places by hand while they wait hidden (a layout
// places only what it shows).
inline QList<QWidget *> controls(const QWidget *window)
{
    QList<QWidget *> result;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isWindow() || isInsideControl(widget, window))
            continue;
        const QWidget *parent = widget->parentWidget();
        const bool placedByHand = !parent->layout() || !holds(parent->layout(), widget);
        const bool parentShown = parent == window || parent->isVisibleTo(window);
        if (parentShown && (widget->isVisibleTo(window) || placedByHand))
            result << widget;
    }
    return result;
}

inline QString name(const QWidget *widget)
{
    return QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
}

// Texts wider than the room their control gives them; word-wrapped labels taller than their room.
inline QStringList cutTexts(const QWidget *window)
{
    QStringList findings;
    for (const QWidget *widget : controls(window)) {
        const auto *label = qobject_cast<const QLabel *>(widget);
        if (label && label->wordWrap() && !label->text().isEmpty()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                findings << QStringLiteral("%1: %2 \"%3\" needs %4 px of height, has %5")
                                .arg(window->objectName(), name(widget), label->text())
                                .arg(needed)
                                .arg(label->height());
            continue;
        }
        const Room room = textRoom(widget);
        if (room.needed.width() > room.given.width() || room.needed.height() > room.given.height())
            findings << QStringLiteral("%1: %2 needs %3x%4 px for its text, has %5x%6")
                            .arg(window->objectName(), name(widget))
                            .arg(room.needed.width())
                            .arg(room.needed.height())
                            .arg(room.given.width())
                            .arg(room.given.height());
    }
    return findings;
}

// Where a control lies over another by design: the top one lies inside the other's text area.
using Overlay = std::pair<QString, QString>; // top, below

inline QRect contentArea(const QWidget *widget)
{
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget)) {
        const QWidget *viewport = area->viewport();
        return QRect(viewport->mapTo(widget->parentWidget(), QPoint(0, 0)), viewport->size());
    }
    return widget->geometry();
}

// Controls that stick out of their parent (a control of no size shows nothing), and sibling
// controls that cover each other other than as the overlays say.
inline QStringList overlaps(const QWidget *window, const QList<Overlay> &overlays = {})
{
    QStringList findings;
    const QList<QWidget *> all = controls(window);
    for (const QWidget *widget : all) {
        const QWidget *parent = widget->parentWidget();
        if (!widget->geometry().isEmpty() && !parent->rect().contains(widget->geometry()))
            findings << QStringLiteral("%1: %2 at (%3,%4 %5x%6) leaves its parent %7 (%8x%9)")
                            .arg(window->objectName(), name(widget))
                            .arg(widget->x())
                            .arg(widget->y())
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(parent->objectName())
                            .arg(parent->width())
                            .arg(parent->height());
    }
    for (int i = 0; i < all.size(); ++i) {
        for (int j = i + 1; j < all.size(); ++j) {
            const QWidget *a = all[i];
            const QWidget *b = all[j];
            if (a->parentWidget() != b->parentWidget() || !a->geometry().intersects(b->geometry()))
                continue;
            const bool aOverB = overlays.contains(Overlay(a->objectName(), b->objectName()));
            const bool bOverA = overlays.contains(Overlay(b->objectName(), a->objectName()));
            if (aOverB || bOverA) {
                const QWidget *top = aOverB ? a : b;
                const QWidget *below = aOverB ? b : a;
                if (!contentArea(below).contains(top->geometry()))
                    findings << QStringLiteral("%1: %2 leaves the text area of %3")
                                    .arg(window->objectName(), name(top), name(below));
                continue;
            }
            findings << QStringLiteral("%1: %2 and %3 overlap").arg(window->objectName(), name(a), name(b));
        }
    }
    return findings;
}

// Multi-line boxes that keep Tab as a character instead of passing the focus on.
inline QStringList tabKeepers(const QWidget *window)
{
    QStringList findings;
    for (const QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>()) {
        if (!box->tabChangesFocus())
            findings << QStringLiteral("%1: %2 keeps Tab").arg(window->objectName(), name(box));
    }
    for (const QTextEdit *box : window->findChildren<QTextEdit *>()) {
        if (!box->tabChangesFocus())
            findings << QStringLiteral("%1: %2 keeps Tab").arg(window->objectName(), name(box));
    }
    return findings;
}

} // namespace TextFit
