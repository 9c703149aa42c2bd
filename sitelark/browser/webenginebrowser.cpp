/*
 * Drives a hidden web page: navigation calls go to the engine, while reads and changes of the
 * document are sent as JavaScript. Each document method writes the body of a function;
 * evaluateAsync wraps it, runs it and decodes the JSON reply, and evaluate waits for that reply
 * for the blocking methods. The m_loading flag is set when a navigation starts and cleared just
 * before documentComplete, and readyState uses it to hold back an early "complete". Text from C++
 * enters a script through jsString.
 */
#include "browser/webenginebrowser.h"

#include "base/error.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>
#include <utility>

namespace {

// Every document operation returns {"v": value} or {"e": error text}, as one JSON string.
QString wrapped(const QString &functionBody)
{
    // The inner function lets the body use return. JSON.stringify drops an undefined value, so a
    // body that returns nothing yields {}, which evaluateAsync reports as a missing document;
    // bodies run for their effect therefore end with return true.
    return QStringLiteral("(function () { try { return JSON.stringify({v: (function () {\n%1\n})()}); }"
                          " catch (e) { return JSON.stringify({e: String(e && e.message || e)}); } })()")
        .arg(functionBody);
}

QString jsString(const QString &text)
{
    // The string is serialised inside an array and the brackets are cut off, which leaves a quoted
    // and escaped literal: a"b becomes ["a\"b"] and then "a\"b".
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString noDocumentText()
{
    return QStringLiteral("Браузер не вернул документ страницы.");
}

} // namespace

WebEngineBrowser::WebEngineBrowser(QObject *parent) : Browser(parent) {}

WebEngineBrowser::~WebEngineBrowser()
{
    // The page was created without a parent, so it is freed here; deleting null does nothing if it
    // was never used.
    delete m_page;
}

QWebEnginePage *WebEngineBrowser::page()
{
    if (!m_page) {
        m_page = new QWebEnginePage;
        // The engine reports only top-level documents here; frames complete inside them.
        connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
        // Reported from a timer of the event loop, neither from inside the engine's own call nor
        // from a posted event: the engine schedules its work through posted events, which a
        // handler waiting inside another posted event's delivery would never see.
        connect(m_page, &QWebEnginePage::loadFinished, this, [this] {
            QTimer::singleShot(1, this, [this] {
                // Cleared before the signal, so that a handler calling readyState() can get
                // Complete.
                m_loading = false;
                emit documentComplete(true, locationUrl());
            });
        });
    }
    return m_page;
}

void WebEngineBrowser::navigate(const QString &address)
{
    // Set before the engine reports its start, as until then the old document could still answer
    // "complete".
    m_loading = true;
    page()->load(QUrl::fromUserInput(address));
}

void WebEngineBrowser::stop()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

QString WebEngineBrowser::locationUrl() const
{
    return m_page ? m_page->url().toString(QUrl::FullyEncoded) : QString();
}

int WebEngineBrowser::readyState()
{
    const QString state = evaluate(QStringLiteral("return document.readyState;")).toString();
    int result = state == u"complete" ? Complete : state == u"interactive" ? Interactive : Loading;
    // Until the engine reports the load finished, the old document may still say "complete".
    if (m_loading && result == Complete)
        result = Interactive;
    return result;
}

void WebEngineBrowser::readLinks(LinksHandler handler)
{
    // One round trip: addresses and rel values of every link, flattened into one array.
    evaluateAsync(QStringLiteral(R"(
        var type = document.contentType;
        if (type !== 'text/html' && type !== 'application/xhtml+xml')
            return {notHtml: type};
        var links = document.links, n = links.length, result = new Array(2 * n);
        for (var i = 0; i < n; ++i) {
            var link = links[i];
            result[2 * i] = String(link.href);
            result[2 * i + 1] = link.rel || '';
        }
        return result;)"),
                  [this, handler](const QJsonValue &value, const QString &error) {
                      if (!error.isEmpty())
                          return handler({}, error);
                      // The script returns an object only for a document that is not HTML and an
                      // array otherwise, so the JSON type tells them apart.
                      if (value.isObject())
                          return handler({}, QStringLiteral("Загруженный документ не является HTML-страницей (%1): %2")
                                                 .arg(value[QLatin1String("notHtml")].toString(), locationUrl()));
                      const QJsonArray flat = value.toArray();
                      QList<LinkRecord> records;
                      records.reserve(flat.size() / 2);
                      // Each step takes an address and its rel: two links give four strings, read
                      // at i = 0 and 2. The test on i + 1 keeps an unpaired last string from being
                      // read past the end.
                      for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
                          records.append({flat[i].toString(), flat[i + 1].toString()});
                      handler(records, QString());
                  });
}

QList<Browser::InputElement> WebEngineBrowser::elementsByTagName(const QString &tag)
{
    const QJsonArray array = evaluate(QStringLiteral(R"(
        return Array.prototype.map.call(document.getElementsByTagName(%1),
            function (e) { return [e.id || '', e.value === undefined ? '' : String(e.value)]; });)")
                                          .arg(jsString(tag)))
                                 .toArray();
    QList<InputElement> elements;
    for (const QJsonValue &e : array)
        elements.append({e[0].toString(), e[1].toString()});
    return elements;
}

void WebEngineBrowser::setElementValue(const QString &tag, int index, const QString &value)
{
    // The value is filled in last, so a "%2" inside it is not taken for a placeholder. An index
    // past the end gives undefined, and the thrown error reaches the caller through evaluate.
    evaluate(QStringLiteral(R"(
        var e = document.getElementsByTagName(%1)[%2];
        if (!e) throw new Error('Нет элемента ' + %1 + ' с номером %2.');
        e.focus();
        e.value = %3;
        e.dispatchEvent(new Event('input', {bubbles: true}));
        e.dispatchEvent(new Event('change', {bubbles: true}));
        return true;)")
                 .arg(jsString(tag))
                 .arg(index)
                 .arg(jsString(value)));
}

QList<Browser::FormElement> WebEngineBrowser::firstFormElements()
{
    // Positions in this list are the indexes clickFirstFormElement takes, as both read
    // form.elements of the first form.
    const QJsonArray array = evaluate(QStringLiteral(R"(
        var form = document.forms[0];
        if (!form) throw new Error('На странице нет формы.');
        return Array.prototype.map.call(form.elements, function (e) {
            return [e.tagName, e.type || '', e.value === undefined ? '' : String(e.value)];
        });)"))
                                 .toArray();
    QList<FormElement> elements;
    for (const QJsonValue &e : array)
        elements.append({e[0].toString(), e[1].toString(), e[2].toString()});
    return elements;
}

void WebEngineBrowser::clickFirstFormElement(int index)
{
    evaluate(QStringLiteral(R"(
        var form = document.forms[0];
        if (!form) throw new Error('На странице нет формы.');
        var e = form.elements[%1];
        if (!e) throw new Error('В форме нет элемента с номером %1.');
        e.click();
        return true;)")
                 .arg(index));
}

void WebEngineBrowser::evaluateAsync(const QString &functionBody, Answer answer)
{
    // Exactly one answer: the script's or the time-out's, whichever comes first.
    struct Pending
    {
        Answer answer;
        QTimer timer;
    };
    // Held by both the timer's connection and the script's callback, so it outlives this call.
    const auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    const auto finish = [pending](const QJsonValue &value, const QString &error) {
        if (!pending->answer)
            return;
        pending->timer.stop();
        pending->timer.disconnect(); // the time-out's connection holds this state
        // The handler is taken out before it is called: it may wait in a nested event loop, and a
        // second answer arriving there must find nothing to call.
        const Answer answer = std::exchange(pending->answer, {});
        answer(value, error);
    };
    const int timeout = m_scriptTimeout;
    pending->timer.setSingleShot(true);
    connect(&pending->timer, &QTimer::timeout, this, [finish, timeout] {
        finish({}, QStringLiteral("Браузер не ответил за %1 с.").arg(QString::number(timeout / 1000.0)));
    });
    pending->timer.start(timeout);
    page()->runJavaScript(wrapped(functionBody), QWebEngineScript::ApplicationWorld, [finish](const QVariant &result) {
        // A document that is replaced or cannot run scripts (an error page) answers nothing.
        if (result.typeId() != QMetaType::QString)
            return finish({}, noDocumentText());
        const QJsonObject answer = QJsonDocument::fromJson(result.toString().toUtf8()).object();
        if (answer.contains(QLatin1String("e")))
            return finish({}, answer[QLatin1String("e")].toString());
        if (!answer.contains(QLatin1String("v")))
            return finish({}, noDocumentText());
        finish(answer[QLatin1String("v")], QString());
    });
}

QJsonValue WebEngineBrowser::evaluate(const QString &functionBody)
{
    // The body is captured by reference, which is valid while this call waits; evaluateAsync
    // builds the script from it before returning.
    return waitForAnswer<QJsonValue>([this, &functionBody](Answer answer) { evaluateAsync(functionBody, std::move(answer)); });
}
