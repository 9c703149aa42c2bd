#pragma once

#include "base/error.h"
#include "base/nestedwait.h"
#include "browser/linkrecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The embedded browser as the link finder and the thematic finder use it: navigation, the
// document-complete event and the document operations they read and drive. The document
// operations wait for their answer; each throws Error when the document cannot answer (no
// document, not an HTML page, no form, an index out of range).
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

    using QObject::QObject;

    // Starts loading the address and returns at once.
    virtual void navigate(const QString &address) = 0;
    // Stops the current load.
    virtual void stop() = 0;
    // The full address of the shown document, query included.
    virtual QString locationUrl() const = 0;
    virtual int readyState() = 0;
    // Every link of the document in document order, read in one go; the handler gets the links,
    // or an error text, once, from the event loop.
    using LinksHandler = std::function<void(const QList<LinkRecord> &links, const QString &error)>;
    virtual void readLinks(LinksHandler handler) = 0;
    // The same, waiting for the answer. The waiting operations must not run inside the delivery
    // of a posted event (a queued connection): the engine answers through posted events.
    QList<LinkRecord> links();
    // The document's elements of the tag (e.g. "input"), in document order.
    virtual QList<InputElement> elementsByTagName(const QString &tag) = 0;
    // Writes the value of the index-th element of the tag as if it were typed.
    virtual void setElementValue(const QString &tag, int index, const QString &value) = 0;
    // The elements of the document's first form.
    virtual QList<FormElement> firstFormElements() = 0;
    // Clicks the index-th element of the first form (a submit button submits the form).
    virtual void clickFirstFormElement(int index) = 0;

signals:
    // A document has completed; topLevel is false for the document of a frame.
    void documentComplete(bool topLevel, const QString &url);
};
