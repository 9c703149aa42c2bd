#pragma once

#include "browser/browser.h"
#include "thematic/resultlinks.h"
#include "thematic/searchrequest.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// The thematic search run without its window. It drives the search engine's own pages in a
// browser the way a user would (start page, query typed, search button pressed), harvests the
// first result page and the requested number of further ones, drops the search engines' own
// addresses and keeps one address per site.
//
// A page that fails to load, or does not load within the wait time-out, ends the run with an error
// naming the page and the reason; so does a start page without the query box or without the
// search button. Errors are thrown as Error, and page scripts are on again whatever ends the run.
class SearchDriver : public QObject
{
    Q_OBJECT

public:
    using BrowserFactory = std::function<std::unique_ptr<Browser>()>;
    // Lets the given time pass.
    using Pause = std::function<void(int milliseconds)>;

    static constexpr int PauseAfterQuery = 2000;
    static constexpr int PauseAfterFirstPage = 2000;
    static constexpr int PauseAfterFurtherPage = 1500;
    static constexpr int DefaultWaitTimeout = 60000;
    // The depth the thematic window starts with.
    static constexpr int DefaultDepth = 10;

    using Request = SearchRequest;

    // The browser comes from the factory on first use.
    explicit SearchDriver(BrowserFactory factory, QObject *parent = nullptr);
    ~SearchDriver() override;

    Browser *browser();
    // The pauses between the steps; an empty one restores realPause.
    void setPause(Pause pause) { m_pause = std::move(pause); }
    // Waits the whole time while the event loop runs.
    static void realPause(int milliseconds);
    void setWaitTimeout(int milliseconds) { m_waitTimeout = milliseconds; }

    // The run for the chosen engine, then page scripts on again.
    void Work(const Request &request);
    // The harvest of the current result page and the further ones; ends with harvested().
    void GetLinks();
    // The working list reduced to one entry per site.
    void DelDupLinks();
    // Any document has completed.
    void WebBrowser1DocumentComplete();

    // Memo1: the addresses found in this run, in the order found.
    const QStringList &workingList() const { return m_workingList; }
    bool documentCompleted() const { return doc_complete; }

signals:
    // An engine's run begins: the engine progress goes one up and the result list is emptied.
    void engineStarted();
    // The page progress (0 to 100) before a further page is requested.
    void pageProgress(int position);
    // The harvest is over: the entries for the result list.
    void harvested(const QStringList &entries);

private:
    void runYandex();
    void typeQuery(const QString &startPage);
    void pressSearchButton(const QString &startPage);
    void harvestDocument();
    void waitReady(const QString &address);
    // Waits for the document that the last action loads; the address names it in errors.
    void waitComplete(const QString &address);
    void pause(int milliseconds);

    BrowserFactory m_factory;
    std::unique_ptr<Browser> m_browser;
    Pause m_pause;
    int m_waitTimeout = DefaultWaitTimeout;
    Request m_request;
    ResultLinks::LinkFilter m_filter{QString()};
    QStringList m_workingList;
    bool doc_complete = false;
};
