/*
 * Constructing the object registers it as the port for the program's dialogs; each call then logs
 * its arguments and, where a reply is due, takes the front entry of a queue. A test queues replies
 * before the dialogs open and reads the logs afterwards.
 */
#pragma once

#include "widgets/dialogs.h"

#include <QList>
#include <QStringList>

// Answers the program's dialogs without showing them: records every message and hands out the
// answers queued by the test (an empty queue answers No / cancel).
class ScriptedDialogs : public DialogPort
{
public:
    struct Message
    {
        QString caption;
        QString text;
    };

    ScriptedDialogs() { Dialogs::setPort(this); }
    // Withdraws the raw pointer given in the constructor, so no later dialog reaches a destroyed
    // object.
    ~ScriptedDialogs() override { Dialogs::setPort(nullptr); }

    QList<Message> messages;
    QList<QMessageBox::StandardButton> answers;
    // One queue serves both kinds, so order matters: with {a, b}, a save followed by an open gets
    // a, then b.
    QStringList fileNames; // save and open dialogs
    QStringList folders;
    QStringList fileDialogCaptions;
    QStringList fileDialogFilters;
    QStringList proposedFileNames;

    QStringList texts() const
    {
        QStringList list;
        for (const Message &m : messages)
            list << m.text;
        return list;
    }

    void message(QWidget *, const QString &caption, const QString &text, QMessageBox::Icon) override
    {
        messages.append({caption, text});
    }

    QMessageBox::StandardButton question(QWidget *, const QString &caption, const QString &text) override
    {
        messages.append({caption, text});
        return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    }

    QString saveFileName(QWidget *, const QString &caption, const QString &fileName, const QString &filter) override
    {
        fileDialogCaptions << caption;
        fileDialogFilters << filter;
        proposedFileNames << fileName;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }

    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override
    {
        fileDialogCaptions << caption;
        fileDialogFilters << filter;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }

    QString existingFolder(QWidget *, const QString &caption, const QString &) override
    {
        // No filter is logged here, so indexes drift apart: after a folder and then a save dialog,
        // the save's caption is at 1 but its filter at 0.
        fileDialogCaptions << caption;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
};
