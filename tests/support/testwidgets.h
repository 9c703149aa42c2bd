#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Finding the program's widgets by their object names, and pointer moves without a real pointer.
namespace TestWidgets {

// The child of that name and type; a missing one ends the test program, naming it.
template <class T> T *child(const QObject *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s named %s in %s", T::staticMetaObject.className(), name, qPrintable(parent->objectName()));
    return widget;
}

// The top-level window of that name, or none.
inline QWidget *topLevel(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

// A pointer move over the widget, with no button down.
inline void moveOver(QWidget *widget, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace TestWidgets
