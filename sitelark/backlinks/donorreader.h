#pragma once

#include "backlinks/donorpage.h"

#include <QObject>
#include <QUrl>
#include <functional>

class AcceptorSite;

// Reads a donor page as a browser shows it, scripts run: its links to the acceptor with whether a
// reader sees them, its robots metas and its canonical address.
class DonorReader : public QObject
{
    Q_OBJECT

public:
    struct Reading
    {
        QList<Backlinks::Backlink> links;
        QString metaRobots;
        QUrl canonical;
    };
    using Done = std::function<void(const Reading &reading, const QString &error)>;

    using QObject::QObject;

    // Loads the page, which answered as HTML, and hands what it found to done, once, from the
    // event loop; error says why it could not be read. Pages wait their turn when every engine
    // page is busy.
    virtual void read(const QUrl &address, const AcceptorSite &acceptor, Done done) = 0;
    // Drops the pages that wait and stops those that load; their done is never called.
    virtual void cancel() = 0;
};
