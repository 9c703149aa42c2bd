#include "webengine/webenginebrowser.h"

#include "browser/browserlog.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <utility>

namespace {

// Every document operation returns {"v": value} or {"e": error text}, as one JSON string.
QString wrapped(const QString &functionBody)
{
    return QStringLiteral("(function () { try { return JSON.stringify({v: (function () {\n%1\n})()}); }"
                          " catch (e) { return JSON.stringify({e: String(e && e.message || e)}); } })()")
        .arg(functionBody);
}

QString jsString(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString noDocumentText()
{
    return QCoreApplication::translate("WebEngineBrowser", "Браузер не вернул документ страницы.");
}

} // namespace

WebEngineBrowser::WebEngineBrowser(QObject *parent) : Browser(parent) { }

WebEngineBrowser::~WebEngineBrowser()
{
    if (m_page)
        m_page->disconnect(this);
}

QWebEnginePage *WebEngineBrowser::page()
{
    if (!m_page) {
        m_page = std::make_unique<QWebEnginePage>();
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, m_scriptsEnabled);
        // The engine reports only top-level documents here; frames complete inside them.
        connect(m_page.get(), &QWebEnginePage::loadingChanged, this, &WebEngineBrowser::loadingChanged);
    }
    return m_page.get();
}

void WebEngineBrowser::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_loading = true;
        m_loadFailure = {};
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
        // The engine's text for an HTTP status is a piece of its error page's markup.
        m_loadFailure = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain
            ? LoadFailure{LoadFailure::HttpStatus, info.errorCode(), {}}
            : LoadFailure::fromEngineError(info.errorCode(), info.errorString());
        qCDebug(lcBrowser) << "load failed:" << info.url() << info.errorCode() << info.errorString()
                           << info.errorDomain();
    }
    // A stopped load reports late, possibly after the next navigation has begun: it belongs to
    // the navigation that was stopped, whatever comes after.
    const quint64 navigation
        = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ? m_stoppedNavigation : m_navigation;
    const QString url = locationUrl();
    // Reported from our own posted event, outside the engine's call, so that handlers may
    // navigate and wait freely; a navigation begun before then makes this completion stale.
    QMetaObject::invokeMethod(
        this,
        [this, navigation, url, failure = m_loadFailure] {
            if (navigation != m_navigation) {
                qCDebug(lcBrowser) << "completion of a replaced navigation dropped:" << url;
                // A stop that takes effect only after the next navigation has begun cancels that
                // one too, and the engine then reports nothing more: it is loaded again.
                if (navigation == m_stoppedNavigation && m_loading) {
                    qCDebug(lcBrowser) << "navigation ended by a late stop, loading it again:" << m_navigationUrl;
                    page()->load(m_navigationUrl);
                }
                return;
            }
            m_loading = false;
            reportComplete(true, url, failure);
        },
        Qt::QueuedConnection);
}

void WebEngineBrowser::startNavigation(const QString &address)
{
    ++m_navigation;
    m_loading = true;
    m_navigationUrl = QUrl::fromUserInput(address);
    page()->load(m_navigationUrl);
}

void WebEngineBrowser::stopLoading()
{
    m_stoppedNavigation = m_navigation;
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}

QString WebEngineBrowser::locationUrl() const
{
    return m_page ? m_page->url().toString(QUrl::FullyEncoded) : QString();
}

void WebEngineBrowser::setScriptsEnabled(bool enabled)
{
    qCDebug(lcBrowser) << "page scripts" << (enabled ? "on" : "off");
    m_scriptsEnabled = enabled;
    // The page's own settings: other pages of the profile keep theirs.
    if (m_page)
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void WebEngineBrowser::readyStateAsync(Answer<int> answer)
{
    evaluateAsync("readyState", QStringLiteral("return document.readyState;"),
                  [this, answer](const QJsonValue &value, const QString &error) {
                      if (!error.isEmpty())
                          return answer(Uninitialized, error);
                      const QString state = value.toString();
                      int result = state == u"complete" ? Complete : state == u"interactive" ? Interactive : Loading;
                      // Until the engine reports the load finished, the old document may still say "complete".
                      if (m_loading && result == Complete)
                          result = Interactive;
                      answer(result, QString());
                  });
}

void WebEngineBrowser::readLinks(LinksHandler handler)
{
    // One round trip: addresses and rel values of every link, flattened into one array. The
    // href property is the address resolved against the document's base.
    evaluateAsync("links", QStringLiteral(R"(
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
                      if (value.isObject()) {
                          const QString notHtml
                              = QCoreApplication::translate("WebEngineBrowser",
                                                            "Загруженный документ не является HTML-страницей (%1): %2")
                                    .arg(value[QLatin1String("notHtml")].toString(), locationUrl());
                          qCDebug(lcBrowser) << "links failed:" << notHtml;
                          return handler({}, notHtml);
                      }
                      const QJsonArray flat = value.toArray();
                      QList<LinkRecord> records;
                      records.reserve(flat.size() / 2);
                      for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
                          records.append({flat[i].toString(), flat[i + 1].toString()});
                      handler(records, QString());
                  });
}

void WebEngineBrowser::elementsByTagNameAsync(const QString &tag, Answer<QList<InputElement>> answer)
{
    evaluateAsync("elementsByTagName",
                  QStringLiteral(R"(
        return Array.prototype.map.call(document.getElementsByTagName(%1),
            function (e) { return [e.id || '', e.value === undefined ? '' : String(e.value)]; });)")
                      .arg(jsString(tag)),
                  [answer](const QJsonValue &value, const QString &error) {
                      QList<InputElement> elements;
                      for (const QJsonValue &e : value.toArray())
                          elements.append({e[0].toString(), e[1].toString()});
                      answer(elements, error);
                  });
}

void WebEngineBrowser::setElementValueAsync(const QString &tag, int index, const QString &value, DoneHandler done)
{
    evaluateAsync("setElementValue",
                  QStringLiteral(R"(
        var e = document.getElementsByTagName(%1)[%2];
        if (!e) throw new Error('Нет элемента ' + %1 + ' с номером %2.');
        e.focus();
        e.value = %3;
        e.dispatchEvent(new Event('input', {bubbles: true}));
        e.dispatchEvent(new Event('change', {bubbles: true}));
        return true;)")
                      .arg(jsString(tag))
                      .arg(index)
                      .arg(jsString(value)),
                  [done](const QJsonValue &, const QString &error) { done(error); });
}

void WebEngineBrowser::firstFormElementsAsync(Answer<QList<FormElement>> answer)
{
    evaluateAsync("firstFormElements", QStringLiteral(R"(
        var form = document.forms[0];
        if (!form) throw new Error('На странице нет формы.');
        return Array.prototype.map.call(form.elements, function (e) {
            return [e.tagName, e.type || '', e.value === undefined ? '' : String(e.value)];
        });)"),
                  [answer](const QJsonValue &value, const QString &error) {
                      QList<FormElement> elements;
                      for (const QJsonValue &e : value.toArray())
                          elements.append({e[0].toString(), e[1].toString(), e[2].toString()});
                      answer(elements, error);
                  });
}

void WebEngineBrowser::clickFirstFormElementAsync(int index, DoneHandler done)
{
    evaluateAsync("clickFirstFormElement",
                  QStringLiteral(R"(
        var form = document.forms[0];
        if (!form) throw new Error('На странице нет формы.');
        var e = form.elements[%1];
        if (!e) throw new Error('В форме нет элемента с номером %1.');
        e.click();
        return true;)")
                      .arg(index),
                  [done](const QJsonValue &, const QString &error) { done(error); });
}

void WebEngineBrowser::evaluateAsync(const char *operation, const QString &functionBody, Answer<QJsonValue> answer)
{
    // Exactly one answer: the script's or the time-out's, whichever comes first.
    struct Pending
    {
        Answer<QJsonValue> answer;
        QTimer timer;
    };
    const auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    const auto finish = [pending, operation](const QJsonValue &value, const QString &error) {
        if (!pending->answer)
            return;
        pending->timer.stop();
        pending->timer.disconnect(); // the time-out's connection holds this state
        if (!error.isEmpty())
            qCDebug(lcBrowser) << operation << "failed:" << error;
        const Answer<QJsonValue> answer = std::exchange(pending->answer, {});
        answer(value, error);
    };
    const int timeout = m_scriptTimeout;
    pending->timer.setSingleShot(true);
    connect(&pending->timer, &QTimer::timeout, this, [finish, timeout] {
        finish({},
               QCoreApplication::translate("WebEngineBrowser", "Браузер не ответил за %1 с.")
                   .arg(QString::number(timeout / 1000.0)));
    });
    pending->timer.start(timeout);
    const auto scriptAnswered = [this, finish](const QVariant &result) {
        // Answered from our own posted event: inside this call the engine runs no other work, so
        // a handler that waited there for another operation would wait until its time-out.
        QMetaObject::invokeMethod(
            this,
            [finish, result] {
                // A document that is replaced or cannot run scripts (an error page) answers nothing.
                if (result.typeId() != QMetaType::QString)
                    return finish({}, noDocumentText());
                const QJsonObject answer = QJsonDocument::fromJson(result.toString().toUtf8()).object();
                if (answer.contains(QLatin1String("e")))
                    return finish({}, answer[QLatin1String("e")].toString());
                if (!answer.contains(QLatin1String("v")))
                    return finish({}, noDocumentText());
                finish(answer[QLatin1String("v")], QString());
            },
            Qt::QueuedConnection);
    };
    page()->runJavaScript(wrapped(functionBody), QWebEngineScript::ApplicationWorld, scriptAnswered);
}
