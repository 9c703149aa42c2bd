#pragma once

#include "crawl/htmllinks.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

// Reads the links of a page as a browser shows it, scripts run: what the crawl uses in place of
// the HTML the server sent when pages are rendered.
class PageRenderer : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const QList<Crawl::FoundLink> &links, const QString &error)>;

    using QObject::QObject;

    // Loads the page, which answered as HTML, and hands its links (what it links to and what it
    // loaded) to done, once, from the event loop; error says why it could not be read. Pages wait
    // their turn when every engine page is busy.
    virtual void render(const QUrl &address, Done done) = 0;
    // Drops the pages that wait and stops those that load; their done is never called.
    virtual void cancel() = 0;
};
