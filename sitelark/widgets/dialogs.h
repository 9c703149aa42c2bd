#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box and file dialog of the program goes through this port, so tests can answer
// them without a modal window.
class DialogPort
{
public:
    virtual ~DialogPort() = default;
    virtual void message(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) = 0;
    // Yes or No.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &caption, const QString &text) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                                 const QString &filter)
        = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
        = 0;
    virtual QString existingFolder(QWidget *parent, const QString &caption, const QString &folder) = 0;
};

namespace Dialogs {

DialogPort &port();
void setPort(DialogPort *port); // nullptr restores the real dialogs

// A plain message with the application title as caption.
void showMessage(QWidget *parent, const QString &text);
void showError(QWidget *parent, const QString &text);

// The port's save dialog, opened where SaveLocation proposes for the file name; the folder of the
// name chosen is remembered for the next one. Empty when the user cancels.
QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName, const QString &filter);

} // namespace Dialogs
