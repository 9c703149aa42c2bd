#pragma once

#include "backlinks/donorreader.h"
#include "crawl/render/enginepagepool.h"

// Reads donor pages in the page engine's pool, as their scripts leave them once they have loaded.
// A link counts as visible when neither it nor an element around it is hidden (display: none,
// visibility), it takes up room (itself or what it holds) and it lies within the page.
class EngineDonorReader : public DonorReader
{
    Q_OBJECT

public:
    EngineDonorReader(int pages, int timeoutMs, QObject *parent = nullptr);

    void read(const QUrl &address, const AcceptorSite &acceptor, Done done) override;
    void cancel() override;

    // The script that reads a document's links to the host (lower case, without "www."), its
    // robots metas and its canonical address, as one JSON text.
    static QString script(const QString &host);
    // The reading of the script's answer.
    static Reading reading(const QString &json);

private:
    EnginePagePool m_pool;
};
