#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// What Relayn shows the user and hands to the desktop. The program uses the desktop's; the test
// copy of the program records instead, so that no test waits on a message box or opens a browser.
class RelaynPort
{
public:
    virtual ~RelaynPort() = default;
    // A modal message box over the window; returns when the user has closed it.
    virtual void message(QWidget *window, const QString &text) = 0;
    // Opens a web page in the user's browser.
    virtual void openPage(const QUrl &page) = 0;
};

class DesktopPort : public RelaynPort
{
public:
    void message(QWidget *window, const QString &text) override;
    void openPage(const QUrl &page) override;
};
