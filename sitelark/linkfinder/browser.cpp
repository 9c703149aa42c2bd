/*
 * Turns the callback-based readLinks() into a blocking call: a local event loop runs until the
 * callback delivers, and a reported error is thrown.
 */
#include "browser.h"

#include "frame/error.h"

#include <QEventLoop>
#include <memory>

QList<LinkRecord> Browser::links()
{
    struct Answer
    {
        bool done = false;
        QList<LinkRecord> links;
        QString error;
        QEventLoop *loop = nullptr;
    };
    const auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    readLinks([answer](const QList<LinkRecord> &links, const QString &error) {
        answer->links = links;
        answer->error = error;
        answer->done = true;
        if (answer->loop)
            answer->loop->quit();
    });
    // Skipped if the callback has already run, as its quit() would not end a loop started later.
    if (!answer->done)
        loop.exec();
    // The callback shares ownership of the answer, so a late call finds a null pointer instead of
    // the dead local loop.
    answer->loop = nullptr;
    if (!answer->error.isEmpty())
        throw Error(answer->error);
    return answer->links;
}
