/*
 * Runs page loads and offers blocking forms of the asynchronous page operations. A load resets the
 * state of the previous one, starts navigating and may arm a single-shot timer. It then ends in
 * reportComplete, which stores the outcome and emits documentComplete, or in timeOut, which stops
 * it and emits loadTimedOut. After a timeout m_abandoned stays set, and completions are dropped
 * until the next navigate clears it.
 */
#include "browser/browser.h"

#include "base/nestedwait.h"
#include "browser/browserlog.h"

// Every blocking form starts the asynchronous form and waits for its answer (waitForAnswer).
namespace {

// The blocking form of an operation that answers only whether it succeeded.
template <class Start> void waitForDone(Start start)
{
    // Adapts a handler that takes only an error text to one that takes a value and an error: an
    // empty text counts as success.
    waitForAnswer<bool>([&start](Browser::Answer<bool> answer) {
        start([answer = std::move(answer)](const QString &error) { answer(error.isEmpty(), error); });
    });
}

} // namespace

Browser::Browser(QObject *parent) : QObject(parent)
{
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &Browser::timeOut);
}

Browser::~Browser() = default;

void Browser::navigate(const QString &address)
{
    // The reset comes before startNavigation, so that an old timer cannot cut the new page short
    // and a completion reported during the start is not dropped.
    m_loadTimer.stop();
    m_abandoned = false;
    m_failure = {};
    qCDebug(lcBrowser) << "navigate" << address;
    startNavigation(address);
}

void Browser::load(const QString &address, int timeoutMs)
{
    navigate(address);
    // A negative timeout sets no limit; 0 fires as soon as the event loop gets to it.
    if (timeoutMs < 0)
        return;
    m_loadAddress = address;
    m_loadTimer.start(timeoutMs);
}

bool Browser::loadAndWait(const QString &address, int timeoutMs)
{
    NestedWait wait;
    bool completed = false;
    const NestedWait::Done done = wait.done();
    // Connected before load, so that a completion reported while it starts is heard too. Frames
    // that complete do not end the wait.
    const auto complete = connect(this, &Browser::documentComplete, this, [&completed, done](bool topLevel) {
        if (!topLevel)
            return;
        completed = true;
        done();
    });
    const auto timedOut = connect(this, &Browser::loadTimedOut, this, [done] { done(); });
    load(address, timeoutMs);
    wait.exec();
    // The lambda refers to the local variable completed, so the connection must be gone before
    // this function returns.
    disconnect(complete);
    disconnect(timedOut);
    return completed;
}

void Browser::stop()
{
    m_loadTimer.stop();
    qCDebug(lcBrowser) << "stop" << locationUrl();
    stopLoading();
}

void Browser::reportComplete(bool topLevel, const QString &url, const LoadFailure &failure)
{
    if (m_abandoned) {
        qCDebug(lcBrowser) << "late completion of a timed-out load dropped:" << url;
        return;
    }
    // A finished frame leaves the timer running and the stored failure as it was, since the page
    // itself is still loading.
    if (topLevel) {
        m_loadTimer.stop();
        m_failure = failure;
    }
    qCDebug(lcBrowser) << (topLevel ? "document complete" : "frame complete") << url;
    emit documentComplete(topLevel, url);
}

void Browser::timeOut()
{
    // Abandoned first: a completion that the stop itself reports is already late.
    m_abandoned = true;
    // Stored before the signal, so that slots of loadTimedOut already find the reason and the
    // limit that ran out.
    m_failure = {LoadFailure::TimedOut, m_loadTimer.interval(), {}};
    qCDebug(lcBrowser) << "load timed out after" << m_loadTimer.interval() << "ms, stopped:" << m_loadAddress;
    stopLoading();
    emit loadTimedOut(m_loadAddress);
}

int Browser::readyState()
{
    return waitForAnswer<int>([this](Answer<int> answer) { readyStateAsync(std::move(answer)); });
}

QList<LinkRecord> Browser::links()
{
    return waitForAnswer<QList<LinkRecord>>([this](LinksHandler handler) { readLinks(std::move(handler)); });
}

QList<Browser::InputElement> Browser::elementsByTagName(const QString &tag)
{
    return waitForAnswer<QList<InputElement>>(
        [this, &tag](Answer<QList<InputElement>> answer) { elementsByTagNameAsync(tag, std::move(answer)); });
}

void Browser::setElementValue(const QString &tag, int index, const QString &value)
{
    // The arguments can be captured by reference because this call stays on the stack until the
    // answer has come.
    waitForDone([&](DoneHandler done) { setElementValueAsync(tag, index, value, std::move(done)); });
}

QList<Browser::FormElement> Browser::firstFormElements()
{
    return waitForAnswer<QList<FormElement>>(
        [this](Answer<QList<FormElement>> answer) { firstFormElementsAsync(std::move(answer)); });
}

void Browser::clickFirstFormElement(int index)
{
    waitForDone([&](DoneHandler done) { clickFirstFormElementAsync(index, std::move(done)); });
}
