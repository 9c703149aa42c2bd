#pragma once

#include "browser/browser.h"
#include "linkfinder/harvest.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

// The link finder's flow on the main window: start a search from the address field, wait for
// the top-level document, harvest its links into the list and give the controls back. A harvest
// that fails and a page that does not complete in time are reported, and the controls come back.
class LinkSearch : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QLineEdit *address;
        QPushButton *start;
        QListWidget *list;
    };
    using OptionsReader = std::function<SearchOptions()>;
    using BrowserFactory = std::function<std::unique_ptr<Browser>()>;

    static constexpr int DefaultLoadTimeout = 60000;

    // The browser comes from the factory on first use.
    LinkSearch(Controls controls, OptionsReader options, BrowserFactory factory, QObject *parent = nullptr);
    ~LinkSearch() override;

    Browser *browser();
    void setLoadTimeout(int milliseconds) { m_loadTimeout = milliseconds; }
    int loadTimeout() const { return m_loadTimeout; }

    // The search button: nothing for an empty address field.
    void start();
    // Every top-level completion harvests; the documents of frames do nothing.
    void documentComplete(bool topLevel);
    // The harvest of the loaded document into the list: reads its links (the answer comes from
    // the event loop), adds them and runs the filters. A document that cannot be read is reported.
    void showLink();

signals:
    // A harvest has filled the list (also when it ended in an error, the controls are back).
    void finished();

private:
    void setControlsEnabled(bool enabled);
    void linksRead(const QList<LinkRecord> &records, const QString &error);
    void loadTimedOut();

    Controls m_controls;
    OptionsReader m_options;
    BrowserFactory m_factory;
    std::unique_ptr<Browser> m_browser;
    QTimer m_loadTimer;
    int m_loadTimeout = DefaultLoadTimeout;
    bool m_waiting = false;    // a search waits for its page
    bool m_abandoned = false;  // the page did not complete in time: its late completions count no more
    bool m_harvesting = false; // waiting for the document's links
    bool m_again = false;      // a completion arrived while reading
};
