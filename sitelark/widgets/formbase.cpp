/*
 * Gives secondary windows a shared life cycle. showWindow places a window once, showEvent reads
 * its settings and may disable the main window, and closeEvent saves them and enables the main
 * window again. The main window is one pointer shared by all forms.
 */
#include "widgets/formbase.h"

#include "widgets/guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {
QPointer<QWidget> &mainWindowPointer()
{
    // QPointer becomes null when the window is destroyed, so callers test mainWindow() before
    // using it.
    static QPointer<QWidget> window;
    return window;
}
} // namespace

FormBase::FormBase(MainWindow policy, QWidget *parent) : QWidget(parent, Qt::Window), m_policy(policy) { }

void FormBase::setMainWindow(QWidget *window)
{
    mainWindowPointer() = window;
}

QWidget *FormBase::mainWindow()
{
    return mainWindowPointer();
}

void FormBase::showWindow()
{
    if (!m_placed) {
        // Centred on the first call only; later calls keep the window where the user left it. An
        // 800 by 600 window in a 1920 by 1040 area at the origin moves to (959 - 399, 519 - 299) =
        // (560, 220).
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void FormBase::setFixedBorder(Qt::WindowFlags buttons)
{
    // Changing the flags hides a visible window, so this belongs before showWindow().
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::MSWindowsFixedSizeDialogHint | buttons);
    // The designed size, widened where the system's font needs more room than the design's.
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

void FormBase::setResizableBorder()
{
    makeResizable(this, size());
}

void FormBase::makeResizable(QWidget *window, QSize size)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    const QSize designed = size.expandedTo(window->minimumSizeHint());
    window->setMinimumSize(designed);
    window->resize(designed);
}

void FormBase::showEvent(QShowEvent *event)
{
    if (!m_settingsRead) {
        runGuarded([this] { readWindowSettings(); }, this);
        // Set even when reading failed, as runGuarded has caught the error: the read is not
        // repeated, and closing still writes.
        m_settingsRead = true;
    }
    if (m_policy == MainWindow::DisabledWhileShown && mainWindow())
        mainWindow()->setEnabled(false);
    QWidget::showEvent(event);
}

void FormBase::saveWindowSettings()
{
    if (m_settingsRead)
        writeWindowSettings();
}

void FormBase::closeEvent(QCloseEvent *event)
{
    // Guarded so that a failed save cannot leave the main window disabled.
    runGuarded([this] { saveWindowSettings(); }, this);
    if (m_policy == MainWindow::DisabledWhileShown && mainWindow())
        mainWindow()->setEnabled(true);
    QWidget::closeEvent(event);
}
