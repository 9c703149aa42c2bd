#pragma once

#include "browser/browser.h"

#include <QMap>
#include <QMetaObject>
#include <QStringList>

// The browser for logic tests. It records what the logic asks for, answers the document
// operations with what the test has set (from the event loop, as the engine does) and raises
// completions only when the test calls complete(). Load time-outs run on the real timer of
// Browser::load, so a test that uses them waits with QSignalSpy.
class FakeBrowser : public Browser
{
public:
    struct WrittenValue
    {
        QString tag;
        int index;
        QString value;
        bool operator==(const WrittenValue &) const = default;
    };

    // What the logic did.
    QStringList navigated;
    int stops = 0;
    int linkReads = 0;
    QList<WrittenValue> written;
    QList<int> clicks;

    // What the document answers, as set when an operation is asked. A failure text makes every
    // document operation fail with it.
    QString location; // set by each navigation
    int state = Complete;
    QList<LinkRecord> records;
    QMap<QString, QList<InputElement>> elements; // by tag name
    QList<FormElement> form;
    QString failure;
    // What every top-level completion carries: a failed load completes with the engine's error page.
    LoadFailure pageFailure;

    using Browser::Browser;

    // The current document, or the given one, completes.
    void complete(bool topLevel = true, const QString &url = QString())
    {
        reportComplete(topLevel, url.isEmpty() ? location : url, pageFailure);
    }

    QString locationUrl() const override { return location; }
    void setScriptsEnabled(bool enabled) override { m_scripts = enabled; }
    bool scriptsEnabled() const override { return m_scripts; }

    void readyStateAsync(Answer<int> answer) override { reply(std::move(answer), state); }
    void readLinks(LinksHandler handler) override
    {
        ++linkReads;
        reply(std::move(handler), records);
    }
    void elementsByTagNameAsync(const QString &tag, Answer<QList<InputElement>> answer) override
    {
        reply(std::move(answer), elements.value(tag));
    }
    // The written value shows in the elements the fake answers from then on.
    void setElementValueAsync(const QString &tag, int index, const QString &value, DoneHandler done) override
    {
        const auto list = elements.find(tag);
        const bool exists = list != elements.end() && index >= 0 && index < list->size();
        if (exists && failure.isEmpty()) {
            written.append({tag, index, value});
            (*list)[index].value = value;
        }
        replyDone(std::move(done), exists ? QString() : QStringLiteral("no element %1 number %2").arg(tag).arg(index));
    }
    void firstFormElementsAsync(Answer<QList<FormElement>> answer) override { reply(std::move(answer), form); }
    void clickFirstFormElementAsync(int index, DoneHandler done) override
    {
        const bool exists = index >= 0 && index < form.size();
        if (exists && failure.isEmpty())
            clicks.append(index);
        replyDone(std::move(done), exists ? QString() : QStringLiteral("no form element number %1").arg(index));
    }

protected:
    void startNavigation(const QString &address) override
    {
        navigated << address;
        location = address;
    }
    void stopLoading() override { ++stops; }

private:
    template <class Value> void reply(Answer<Value> answer, const Value &value)
    {
        QMetaObject::invokeMethod(
            this,
            [answer = std::move(answer), value = failure.isEmpty() ? value : Value(), error = failure] {
                answer(value, error);
            },
            Qt::QueuedConnection);
    }
    void replyDone(DoneHandler done, const QString &error)
    {
        QMetaObject::invokeMethod(
            this, [done = std::move(done), error = failure.isEmpty() ? error : failure] { done(error); },
            Qt::QueuedConnection);
    }

    bool m_scripts = true;
};
