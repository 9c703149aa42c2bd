#include "browser/browser.h"

QList<LinkRecord> Browser::links()
{
    return waitFor<QList<LinkRecord>>([this](LinksHandler handler) { readLinks(std::move(handler)); });
}
