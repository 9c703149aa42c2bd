/*
 * Carries out one search, from the start page to the finished list, as a single blocking call that
 * throws on failure. Work stores the request and calls runYandex, which loads the start page,
 * types the query, presses the button and hands over to GetLinks for the harvest. The waits run
 * nested event loops, so signals and slots are still served meanwhile. After the click and for
 * further pages, the waits rest on doc_complete: it is cleared before the action, set by the
 * browser's signal and read by waitComplete.
 */
#include "thematic/searchdriver.h"

#include "base/nestedwait.h"
#include "base/site.h"
#include "thematic/scriptswitch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>

namespace {

const QString InputTag = QStringLiteral("input");
const QString QueryBoxId = QStringLiteral("text");
const QString SearchCaption = QStringLiteral("Найти");

// While a page is not ready, its state is read again after this long at the most.
constexpr int ReadyPollInterval = 20;

Error failedPage(const QString &address, const LoadFailure &failure)
{
    return Error(QCoreApplication::translate("SearchDriver", "Не удалось загрузить страницу поисковика %1: %2")
                     .arg(address, failure.reason()));
}

} // namespace

SearchDriver::SearchDriver(BrowserFactory factory, QObject *parent) : QObject(parent), m_factory(std::move(factory)) { }

SearchDriver::~SearchDriver() = default;

// Creating the browser also connects the slot that sets doc_complete. Use this method rather than
// m_browser, which is null until the first call.
Browser *SearchDriver::browser()
{
    if (!m_browser) {
        m_browser = m_factory();
        connect(m_browser.get(), &Browser::documentComplete, this, &SearchDriver::WebBrowser1DocumentComplete);
    }
    return m_browser.get();
}

// A request without yandex drives no engine and emits nothing, yet the guard still creates the
// browser to switch its scripts on.
void SearchDriver::Work(const Request &request)
{
    m_request = request;
    // Also when the run ends on an error.
    const auto scriptsOn = qScopeGuard([this] { IEJS(*browser(), 1); });
    if (m_request.yandex)
        runYandex();
}

void SearchDriver::runYandex()
{
    emit engineStarted();
    m_workingList.clear();
    m_filter = ResultLinks::LinkFilter(ResultLinks::makerHost());
    Browser &page = *browser();
    // Must come before navigate, because the switch counts for pages loaded after it.
    IEJS(page, 0);

    const QString startPage = Site::searchStartUrl();
    doc_complete = false;
    page.navigate(startPage);
    waitReady(startPage);
    typeQuery(startPage);
    pause(PauseAfterQuery);
    // Cleared before the click: the result page may complete during the click's own round trip.
    doc_complete = false;
    pressSearchButton(startPage);
    waitComplete(QCoreApplication::translate("SearchDriver", "(результаты запроса со страницы %1)").arg(startPage));
    pause(PauseAfterFirstPage);
    doc_complete = false;
    GetLinks();
}

void SearchDriver::typeQuery(const QString &startPage)
{
    Browser &page = *browser();
    const QList<Browser::InputElement> inputs = page.elementsByTagName(InputTag);
    bool typed = false;
    // The loop does not stop at the first match, so each input with the id gets the query; i
    // counts all inputs, not just the matching ones.
    for (int i = 0; i < inputs.size(); ++i) {
        if (inputs.at(i).id == QueryBoxId) {
            page.setElementValue(InputTag, i, m_request.query);
            typed = true;
        }
    }
    // A changed or blocked start page must not pass for a search without results.
    if (!typed)
        throw Error(QCoreApplication::translate("SearchDriver",
                                                "На странице поисковика %1 нет поля запроса (элемента input с id "
                                                "\"text\"). Поиск остановлен.")
                        .arg(startPage));
}

void SearchDriver::pressSearchButton(const QString &startPage)
{
    const QString missing
        = QCoreApplication::translate("SearchDriver",
                                      "На странице поисковика %1 нет кнопки \"%2\" в первой форме. Поиск остановлен.")
              .arg(startPage, SearchCaption);
    Browser &page = *browser();
    QList<Browser::FormElement> elements;
    try {
        elements = page.firstFormElements();
    } catch (const Error &e) {
        throw Error(missing + u' ' + e.text());
    }
    bool clicked = false;
    for (int i = 0; i < elements.size(); ++i) {
        const Browser::FormElement &e = elements.at(i);
        // The comparisons are exact: tag in upper case, type in lower case, caption without extra
        // spaces.
        if (e.tagName == u"INPUT" && e.type == u"submit" && e.value == SearchCaption) {
            page.clickFirstFormElement(i);
            clicked = true;
        }
    }
    if (!clicked)
        throw Error(missing);
}

void SearchDriver::GetLinks()
{
    Browser &page = *browser();
    harvestDocument();
    QString base;
    int progress = 0; // Start has set the page progress to 0
    for (int k = 1; k <= m_request.depth; ++k) {
        // The base is read once, so page parameters do not pile up: "?text=a" gives "?text=a&p=1",
        // then "?text=a&p=2".
        if (k == 1)
            base = page.locationUrl();
        // The last page is set to 100 because the step is rounded down: depth 3 with step 33 gives
        // 33, 66, 100.
        progress = k == m_request.depth ? 100 : progress + m_request.shag_pg;
        emit pageProgress(progress);
        const QString address = ResultLinks::resultPageAddress(base, k);
        doc_complete = false;
        page.navigate(address);
        waitComplete(address);
        pause(PauseAfterFurtherPage);
        harvestDocument();
    }
    // Comes before DelDupLinks, whose matching is case-sensitive, so entries differing only in
    // case are already down to the first one.
    ResultLinks::removeRepeats(m_workingList);
    DelDupLinks();
    emit harvested(m_workingList);
}

void SearchDriver::DelDupLinks()
{
    ResultLinks::DelDupLinks(m_workingList);
}

void SearchDriver::WebBrowser1DocumentComplete()
{
    doc_complete = true;
}

void SearchDriver::harvestDocument()
{
    for (const LinkRecord &link : browser()->links()) {
        if (m_filter.passes(link.address))
            m_workingList.append(link.address);
    }
}

// Polls readyState and uses the signal just to wake earlier, so a missed documentComplete costs
// one poll interval rather than the whole time-out.
void SearchDriver::waitReady(const QString &address)
{
    Browser &page = *browser();
    const QDeadlineTimer deadline(m_waitTimeout);
    for (;;) {
        int state = Browser::Uninitialized;
        try {
            state = page.readyState();
        } catch (const Error &e) {
            throw failedPage(address, {LoadFailure::NotReadable, 0, e.text()});
        }
        if (state == Browser::Complete) {
            if (const LoadFailure &failure = page.loadFailure())
                throw failedPage(address, failure);
            return;
        }
        // Tested after the state, so a page that completes just as the time runs out still counts.
        if (deadline.hasExpired()) {
            page.stop();
            throw failedPage(address, {LoadFailure::TimedOut, m_waitTimeout, {}});
        }
        // The event loop runs until the page completes or a moment has passed.
        NestedWait wait(int(std::min<qint64>(ReadyPollInterval, deadline.remainingTime())));
        const auto completed = connect(&page, &Browser::documentComplete, this, [done = wait.done()] { done(); });
        wait.exec();
        disconnect(completed);
    }
}

void SearchDriver::waitComplete(const QString &address)
{
    // Callers clear the flag before the action that loads. If the document completed during that
    // action, waiting for another signal would run into the time-out.
    if (!doc_complete) {
        NestedWait wait(m_waitTimeout);
        // Connected after WebBrowser1DocumentComplete, so the flag is set when this ends the wait.
        const auto completed = connect(browser(), &Browser::documentComplete, this, [done = wait.done()] { done(); });
        wait.exec();
        disconnect(completed);
    }
    if (!doc_complete) {
        browser()->stop();
        throw failedPage(address, {LoadFailure::TimedOut, m_waitTimeout, {}});
    }
    // Completion alone is not success: a completed document can still carry a failure.
    if (const LoadFailure &failure = browser()->loadFailure())
        throw failedPage(browser()->locationUrl(), failure);
}

void SearchDriver::pause(int milliseconds)
{
    if (m_pause)
        return m_pause(milliseconds);
    realPause(milliseconds);
}

void SearchDriver::realPause(int milliseconds)
{
    NestedWait(milliseconds).exec();
}
