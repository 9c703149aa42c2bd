/*
 * Passes both calls to Qt's static helpers, with the application name as the message box's title.
 */
#include "relaynport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>

void DesktopPort::message(QWidget *window, const QString &text)
{
    QMessageBox::information(window, QCoreApplication::applicationName(), text);
}

void DesktopPort::openPage(const QUrl &page)
{
    QDesktopServices::openUrl(page);
}
