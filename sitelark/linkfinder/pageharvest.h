#pragma once

#include "browser/browser.h"
#include "linkfinder/harvest.h"

#include <QObject>
#include <functional>
#include <memory>

// The link harvest of one page, without a window: loads the address, waits for its top-level
// document, reads the document's links and turns them into entries through the options' filters.
// A page that completes again (it redirects itself) is harvested again over the entries so far.
// A page that fails to load (the engine's error page is never harvested), does not complete within
// the load time-out, or whose links cannot be read ends the harvest with the failure.
class PageHarvest : public QObject
{
    Q_OBJECT

public:
    using OptionsReader = std::function<SearchOptions()>;
    using BrowserFactory = std::function<std::unique_ptr<Browser>()>;

    static constexpr int DefaultLoadTimeout = 60000;

    // The browser comes from the factory on first use; the options are read at each harvest.
    PageHarvest(BrowserFactory factory, OptionsReader options, QObject *parent = nullptr);
    ~PageHarvest() override;

    Browser *browser();
    void setLoadTimeout(int milliseconds) { m_loadTimeout = milliseconds; }
    int loadTimeout() const { return m_loadTimeout; }

    // Starts loading the address with no entries.
    void start(const QString &address);
    const QString &address() const { return m_address; }
    const QList<LinkEntry> &entries() const { return m_entries; }
    // The entries as their owner changed them since; a later completion harvests over them.
    void setEntries(const QList<LinkEntry> &entries) { m_entries = entries; }

signals:
    // The entries hold a new harvest.
    void harvested();
    // A harvest has ended, with the failure when it failed (then the entries are unchanged).
    void finished(const LoadFailure &failure);

private:
    // Every top-level completion harvests; the documents of frames do nothing.
    void documentComplete(bool topLevel);
    // The harvest of the loaded document: reads its links (the answer comes from the event loop)
    // and adds them to the entries.
    void harvestDocument();
    void linksRead(const QList<LinkRecord> &records, const QString &error);
    void loadTimedOut();

    BrowserFactory m_factory;
    OptionsReader m_options;
    std::unique_ptr<Browser> m_browser;
    QString m_address;
    QList<LinkEntry> m_entries;
    int m_loadTimeout = DefaultLoadTimeout;
    bool m_harvesting = false; // waiting for the document's links
    bool m_again = false;      // a completion arrived while reading
};
