/*
 * Harvests one page without a window. start() clears the entries and loads the address, a
 * top-level completion leads to harvestDocument(), and linksRead() merges the answer into
 * m_entries. Completions during a read set m_again, which causes one more read before finished()
 * reports success.
 */
#include "linkfinder/pageharvest.h"

PageHarvest::PageHarvest(BrowserFactory factory, OptionsReader options, QObject *parent)
    : QObject(parent), m_factory(std::move(factory)), m_options(std::move(options))
{ }

PageHarvest::~PageHarvest() = default;

Browser *PageHarvest::browser()
{
    if (!m_browser) {
        m_browser = m_factory();
        connect(m_browser.get(), &Browser::documentComplete, this, &PageHarvest::documentComplete);
        connect(m_browser.get(), &Browser::loadTimedOut, this, &PageHarvest::loadTimedOut);
    }
    return m_browser.get();
}

void PageHarvest::start(const QString &address)
{
    m_address = address;
    m_entries.clear();
    browser()->load(address, m_loadTimeout);
}

void PageHarvest::documentComplete(bool topLevel)
{
    if (!topLevel)
        return;
    // Checked before reading, so a failed load leaves the entries untouched.
    if (const LoadFailure &failure = browser()->loadFailure())
        return emit finished(failure);
    if (m_harvesting) {
        m_again = true;
        return;
    }
    harvestDocument();
}

void PageHarvest::harvestDocument()
{
    m_harvesting = true;
    m_again = false;
    browser()->readLinks([this](const QList<LinkRecord> &records, const QString &error) { linksRead(records, error); });
}

void PageHarvest::linksRead(const QList<LinkRecord> &records, const QString &error)
{
    m_harvesting = false;
    if (!error.isEmpty())
        return emit finished({LoadFailure::NotReadable, 0, error});
    Harvest::harvest(m_entries, records, m_address, m_options());
    // Emitted before any repeat, so entries the owner changes through setEntries() in its handler
    // are what the next read builds on.
    emit harvested();
    if (m_again) // another document completed while this one was read
        return harvestDocument();
    emit finished({});
}

void PageHarvest::loadTimedOut()
{
    // The browser has stopped the load and drops its late completions.
    emit finished(browser()->loadFailure());
}
