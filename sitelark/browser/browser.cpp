#include "browser/browser.h"

QList<LinkRecord> Browser::links()
{
    return waitForAnswer<QList<LinkRecord>>([this](LinksHandler handler) { readLinks(std::move(handler)); });
}
