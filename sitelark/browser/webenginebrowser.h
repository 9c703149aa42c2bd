#pragma once

#include "browser/browser.h"

#include <QJsonValue>

class QWebEnginePage;

// The browser over a Qt WebEngine page that is never shown. The page is created on first use, so
// that start-up does not pay for the engine. Document operations run as scripts in the
// application's own script world (they work while page scripts are off) and wait for their
// answer in a nested event loop.
class WebEngineBrowser : public Browser
{
    Q_OBJECT

public:
    explicit WebEngineBrowser(QObject *parent = nullptr);
    ~WebEngineBrowser() override;

    // The page, created when first asked for.
    QWebEnginePage *page();
    bool hasPage() const { return m_page != nullptr; }
    // How long a document operation may wait for the engine.
    void setScriptTimeout(int milliseconds) { m_scriptTimeout = milliseconds; }

    void navigate(const QString &address) override;
    void stop() override;
    QString locationUrl() const override;
    int readyState() override;
    void readLinks(LinksHandler handler) override;
    QList<InputElement> elementsByTagName(const QString &tag) override;
    void setElementValue(const QString &tag, int index, const QString &value) override;
    QList<FormElement> firstFormElements() override;
    void clickFirstFormElement(int index) override;

private:
    using Answer = std::function<void(const QJsonValue &value, const QString &error)>;
    // Runs the body of a script function in the page and hands its return value, or an error
    // text (the script's error, no answer in time), to the handler once, from the event loop.
    void evaluateAsync(const QString &functionBody, Answer answer);
    // Runs the body of a script function in the page and returns what it returned; throws Error
    // with the script's error, or when the engine does not answer in time.
    QJsonValue evaluate(const QString &functionBody);

    QWebEnginePage *m_page = nullptr;
    bool m_loading = false;
    int m_scriptTimeout = 30000;
};
