#pragma once

#include "browser/browser.h"

#include <QJsonValue>
#include <QUrl>
#include <memory>

class QWebEngineLoadingInfo;
class QWebEnginePage;

// The browser over a Qt WebEngine page that is never shown. The page is created on first use, so
// that start-up does not pay for the engine. Document operations run as scripts in the
// application's own script world, so they work while page scripts are off.
class WebEngineBrowser : public Browser
{
    Q_OBJECT

public:
    explicit WebEngineBrowser(QObject *parent = nullptr);
    ~WebEngineBrowser() override;

    // The page, created when first asked for.
    QWebEnginePage *page();
    bool hasPage() const { return m_page != nullptr; }
    // How long a document operation may wait for the engine before it answers with an error.
    void setScriptTimeout(int milliseconds) { m_scriptTimeout = milliseconds; }

    QString locationUrl() const override;
    void setScriptsEnabled(bool enabled) override;
    bool scriptsEnabled() const override { return m_scriptsEnabled; }
    void readyStateAsync(Answer<int> answer) override;
    void readLinks(LinksHandler handler) override;
    void elementsByTagNameAsync(const QString &tag, Answer<QList<InputElement>> answer) override;
    void setElementValueAsync(const QString &tag, int index, const QString &value, DoneHandler done) override;
    void firstFormElementsAsync(Answer<QList<FormElement>> answer) override;
    void clickFirstFormElementAsync(int index, DoneHandler done) override;

protected:
    void startNavigation(const QString &address) override;
    void stopLoading() override;

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    // Runs the body of a script function in the page and hands its return value, or an error
    // text (the script's error, no answer in time), to the handler once, from a posted event.
    void evaluateAsync(const char *operation, const QString &functionBody, Answer<QJsonValue> answer);

    std::unique_ptr<QWebEnginePage> m_page;
    quint64 m_navigation = 0;        // counts navigate() calls
    quint64 m_stoppedNavigation = 0; // the navigation that the last stop ended
    QUrl m_navigationUrl;            // what the current navigation loads
    bool m_loading = false;
    LoadFailure m_loadFailure; // of the load under way
    bool m_scriptsEnabled = true;
    int m_scriptTimeout = 30000;
};
