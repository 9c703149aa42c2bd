#pragma once

#include <QWidget>

// A window of the program other than the main one: created once, hidden on close, optionally
// disabling the main window while it is shown.
class FormBase : public QWidget
{
    Q_OBJECT

public:
    enum class MainWindow { Untouched, DisabledWhileShown };

    explicit FormBase(MainWindow policy, QWidget *parent = nullptr);

    // The window whose state the others change; set by the main window.
    static void setMainWindow(QWidget *window);
    static QWidget *mainWindow();

    // Shows the window, or brings it to the front when it is already shown.
    void showWindow();

    // Gives a window a border that resizes, with minimise and maximise buttons, at the size given
    // (or its contents' minimum when that is larger), which is also its smallest.
    static void makeResizable(QWidget *window, QSize size);

protected:
    // Fixed single border with the given title-bar buttons, at the current size or the contents'
    // minimum when that is larger.
    void setFixedBorder(Qt::WindowFlags buttons = Qt::WindowCloseButtonHint);
    // A border that resizes, with the title-bar buttons of a main window; the current size (or the
    // contents' minimum when that is larger) is the first and the smallest.
    void setResizableBorder();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // A window's own settings: read when it is first shown and saved whenever it closes, each
    // with its failure shown in a message.
    virtual void readWindowSettings() { }
    virtual void writeWindowSettings() { }
    // Writes them once they have been read: a window never shown leaves the file as it is.
    void saveWindowSettings();

private:
    MainWindow m_policy;
    bool m_placed = false;
    bool m_settingsRead = false;
};
