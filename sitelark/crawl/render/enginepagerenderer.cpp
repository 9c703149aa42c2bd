/*
 * Runs the link script in the engine pool for each page and turns its answer into found links
 * before passing them on.
 */
#include "crawl/render/enginepagerenderer.h"

#include "crawl/render/linkscript.h"

EnginePageRenderer::EnginePageRenderer(int pages, int timeoutMs, QObject *parent)
    : PageRenderer(parent), m_pool(pages, timeoutMs)
{ }

void EnginePageRenderer::render(const QUrl &address, Done done)
{
    m_pool.run(address, Crawl::renderedLinksScript(), [done](const QString &answer, const QString &error) {
        // A failed load has no answer to parse.
        done(error.isEmpty() ? Crawl::renderedLinks(answer) : QList<Crawl::FoundLink>(), error);
    });
}

void EnginePageRenderer::cancel()
{
    m_pool.cancel();
}
