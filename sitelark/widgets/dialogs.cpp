/*
 * Sends message boxes and file dialogs through one replaceable port, which starts as the real Qt
 * dialogs. The helpers in Dialogs ask port() anew at each call, so a replacement takes effect from
 * the next dialog on. The save helper also ties the dialog to SaveLocation, which supplies the
 * starting place and learns the choice.
 */
#include "widgets/dialogs.h"

#include "widgets/savelocation.h"

#include <QApplication>
#include <QFileDialog>

namespace {

class RealDialogs : public DialogPort
{
public:
    void message(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) override
    {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }

    QMessageBox::StandardButton question(QWidget *parent, const QString &caption, const QString &text) override
    {
        // No is the default button, so pressing Enter straight away does not confirm.
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    }

    QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
    }

    QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }

    QString existingFolder(QWidget *parent, const QString &caption, const QString &folder) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, folder);
    }
};

RealDialogs realDialogs;
// Not owned: a port passed to setPort must outlive its use. The pointer is never null, because
// setPort turns null into realDialogs, so port() can dereference it unchecked.
DialogPort *current = &realDialogs;

} // namespace

namespace Dialogs {

DialogPort &port()
{
    return *current;
}

void setPort(DialogPort *port)
{
    current = port ? port : &realDialogs;
}

void showMessage(QWidget *parent, const QString &text)
{
    port().message(parent, QApplication::applicationDisplayName(), text, QMessageBox::NoIcon);
}

void showError(QWidget *parent, const QString &text)
{
    port().message(parent, QApplication::applicationDisplayName(), text, QMessageBox::Critical);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName, const QString &filter)
{
    const QString chosen = port().saveFileName(parent, caption, SaveLocation::proposed(fileName), filter);
    // Cancelling leaves the remembered location as it was.
    if (!chosen.isEmpty())
        SaveLocation::remember(chosen);
    return chosen;
}

} // namespace Dialogs
