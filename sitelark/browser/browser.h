#pragma once

#include "base/error.h"
#include "browser/linkrecord.h"
#include "browser/loadfailure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The embedded browser as the link finder, the thematic finder and the search driver use it:
// navigation (with an optional time-out), the document-complete event and the document
// operations they read and drive.
//
// Every document operation has an asynchronous form, which an implementation provides: its
// handler gets the value, or an error text, exactly once, from the event loop (never inside the
// call). The blocking form of each is made here from the asynchronous one: it waits in a nested
// event loop and throws Error with the error text (no document, not an HTML page, no form, an
// index out of range). Blocking forms work from any slot, also one delivered through a queued
// connection, from a documentComplete handler and from another operation's handler.
class Browser : public QObject
{
    Q_OBJECT

public:
    // Ready states as the callers count them: 4 once the page and its parts are loaded.
    enum ReadyState { Uninitialized = 0, Loading = 1, Loaded = 2, Interactive = 3, Complete = 4 };

    struct InputElement
    {
        QString id;
        QString value;
    };

    struct FormElement
    {
        QString tagName; // in capitals
        QString type;
        QString value; // the caption of a button
    };

    template <class Value> using Answer = std::function<void(const Value &value, const QString &error)>;
    using LinksHandler = Answer<QList<LinkRecord>>;
    // The answer of an operation that returns nothing: an empty text when it succeeded.
    using DoneHandler = std::function<void(const QString &error)>;

    explicit Browser(QObject *parent = nullptr);
    ~Browser() override;

    // Starts loading the address and returns at once; cancels the time-out of an earlier load.
    void navigate(const QString &address);
    // Navigates, and when the top-level document has not completed within the time, stops the
    // load and emits loadTimedOut once. Until the next navigation, completions are not reported:
    // they are late ones of the abandoned load. A negative time-out never fires.
    void load(const QString &address, int timeoutMs);
    // Loads and waits: true once the top-level document has completed (an error page too),
    // false when the load timed out. With a negative time-out it waits without end.
    bool loadAndWait(const QString &address, int timeoutMs);
    // Stops the current load; cancels its time-out.
    void stop();
    // Why the last top-level load failed (the engine completes a failed load with an error page
    // of its own), or timed out; None while it loads and once it has loaded.
    const LoadFailure &loadFailure() const { return m_failure; }
    // The full address of the shown document, query included.
    virtual QString locationUrl() const = 0;
    // Page scripts of this browser's pages, for every page loaded from now on. The document
    // operations keep working while page scripts are off.
    virtual void setScriptsEnabled(bool enabled) = 0;
    virtual bool scriptsEnabled() const = 0;

    // The document's ready state, a ReadyState value.
    virtual void readyStateAsync(Answer<int> answer) = 0;
    // Every link of the document in document order, read in one go; the addresses are absolute.
    virtual void readLinks(LinksHandler handler) = 0;
    // The document's elements of the tag (e.g. "input"), in document order.
    virtual void elementsByTagNameAsync(const QString &tag, Answer<QList<InputElement>> answer) = 0;
    // Writes the value of the index-th element of the tag as if it were typed (input and change
    // events follow).
    virtual void setElementValueAsync(const QString &tag, int index, const QString &value, DoneHandler done) = 0;
    // The elements of the document's first form.
    virtual void firstFormElementsAsync(Answer<QList<FormElement>> answer) = 0;
    // Clicks the index-th element of the first form (a submit button submits the form).
    virtual void clickFirstFormElementAsync(int index, DoneHandler done) = 0;

    // The blocking forms of the operations above.
    int readyState();
    QList<LinkRecord> links();
    QList<InputElement> elementsByTagName(const QString &tag);
    void setElementValue(const QString &tag, int index, const QString &value);
    QList<FormElement> firstFormElements();
    void clickFirstFormElement(int index);

signals:
    // A document has completed; topLevel is false for the document of a frame.
    void documentComplete(bool topLevel, const QString &url);
    // The load started by load() did not complete in time and has been stopped.
    void loadTimedOut(const QString &address);

protected:
    virtual void startNavigation(const QString &address) = 0;
    virtual void stopLoading() = 0;
    // Implementations report every completion here, never by emitting documentComplete
    // themselves: completions of a timed-out load are dropped here. A top-level completion
    // carries the failure of its load (None when it loaded).
    void reportComplete(bool topLevel, const QString &url, const LoadFailure &failure = {});

private:
    void timeOut();

    QTimer m_loadTimer;
    LoadFailure m_failure;
    QString m_loadAddress;
    bool m_abandoned = false; // the load timed out: its late completions are not reported
};
