#pragma once

#include "fakebrowser.h"

#include <QMetaObject>
#include <functional>

// A search engine behind the fake browser. Navigating to the start page shows its form, a click
// on a search button shows the first result page, and the base address with "&p=k" shows page k.
// Every page completes from the event loop; the completion that a click brings arrives before
// the click's own answer, as it can with the engine. Everything the logic does is logged in order.
class FakeSearchEngine : public FakeBrowser
{
public:
    static inline const QString StartUrl = QStringLiteral("http://search.test/");
    static inline const QString ResultsUrl = QStringLiteral("http://search.test/search?text=");

    // The start page.
    QList<InputElement> startInputs{{"header", ""}, {"text", ""}};
    QList<FormElement> startForm{{"INPUT", "text", ""}, {"INPUT", "submit", "Найти"}};
    bool startCompletes = true; // otherwise it stays loading
    // The result pages, by number (0: the first).
    std::function<QList<LinkRecord>(int page)> results = [](int page) {
        const QString n = QString::number(page);
        return QList<LinkRecord>{{"http://site" + n + ".test/", ""}, {"http://site" + n + ".test/more", ""}};
    };
    bool resultsComplete = true;

    QStringList log;

    void setScriptsEnabled(bool enabled) override
    {
        log << (enabled ? "scripts on" : "scripts off");
        FakeBrowser::setScriptsEnabled(enabled);
    }
    void setElementValueAsync(const QString &tag, int index, const QString &value, DoneHandler done) override
    {
        log << QStringLiteral("type %1 %2").arg(index).arg(value);
        FakeBrowser::setElementValueAsync(tag, index, value, std::move(done));
    }
    void clickFirstFormElementAsync(int index, DoneHandler done) override
    {
        log << QStringLiteral("click %1").arg(index);
        if (index >= 0 && index < form.size() && form.at(index).type == u"submit") {
            const QString address = ResultsUrl + typedQuery();
            QMetaObject::invokeMethod(
                this,
                [this, address] {
                    showPage(address, 0);
                    if (resultsComplete)
                        complete();
                },
                Qt::QueuedConnection);
        }
        FakeBrowser::clickFirstFormElementAsync(index, std::move(done));
    }
    void readLinks(LinksHandler handler) override
    {
        log << "links " + location;
        FakeBrowser::readLinks(std::move(handler));
    }

protected:
    void startNavigation(const QString &address) override
    {
        log << "navigate " + address;
        FakeBrowser::startNavigation(address);
        if (address == StartUrl) {
            elements.insert("input", startInputs);
            form = startForm;
            records = {{"http://link-on-the-start-page.test/", ""}};
            state = startCompletes ? Complete : Loading;
            if (startCompletes)
                completeLater();
            return;
        }
        const qsizetype p = address.lastIndexOf("&p=");
        showPage(address, p < 0 ? 0 : address.mid(p + 3).toInt());
        if (resultsComplete)
            completeLater();
    }

private:
    QString typedQuery() const
    {
        for (const InputElement &e : elements.value("input")) {
            if (e.id == u"text")
                return e.value;
        }
        return QString();
    }
    void showPage(const QString &address, int page)
    {
        location = address;
        elements.clear();
        form.clear();
        records = results(page);
    }
    void completeLater()
    {
        QMetaObject::invokeMethod(
            this, [this] { complete(); }, Qt::QueuedConnection);
    }
};
