#pragma once

#include "crawl/pagerenderer.h"
#include "crawl/render/enginepagepool.h"

// Renders the pages of a crawl in the page engine's pool. A page's links are read from the
// document as its scripts left it once it has loaded: the links and frames it names and every
// address it loaded (images, scripts, styles, what its scripts requested).
class EnginePageRenderer : public PageRenderer
{
    Q_OBJECT

public:
    EnginePageRenderer(int pages, int timeoutMs, QObject *parent = nullptr);

    void render(const QUrl &address, Done done) override;
    void cancel() override;

private:
    EnginePagePool m_pool;
};
