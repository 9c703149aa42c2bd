#pragma once

#include "crawl/pagerenderer.h"

#include <QTimer>
#include <QUrl>
#include <deque>
#include <memory>
#include <vector>

class QWebEnginePage;
class QWebEngineProfile;

// Renders the pages of a crawl in the page engine, several at once: each its own engine page, all
// of one private profile (nothing is kept on disk). A page's links are read from the document as
// its scripts left it once it has loaded: the links and frames it names and every address it
// loaded (images, scripts, styles, what its scripts requested).
class EnginePageRenderer : public PageRenderer
{
    Q_OBJECT

public:
    EnginePageRenderer(int pages, int timeoutMs, QObject *parent = nullptr);
    ~EnginePageRenderer() override;

    void render(const QUrl &address, Done done) override;
    void cancel() override;

private:
    struct Slot;
    struct Waiting
    {
        QUrl address;
        Done done;
    };

    void start(Slot &slot, Waiting work);
    void loaded(Slot &slot, bool ok);
    void finish(Slot &slot, const QList<Crawl::FoundLink> &links, const QString &error);
    // A fresh engine page for the slot: an abandoned load reports nothing into the next one.
    void replacePage(Slot &slot);

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::deque<Waiting> m_waiting;
    int m_timeoutMs;
};
