/*
 * Runs a search from the address field to the filled list. start() locks the controls and
 * navigates; a top-level completion leads through showLink() to linksRead(), which merges the
 * links into the list, unlocks the controls and emits finished(). If the timer fires first,
 * loadTimedOut() ends the search instead. Errors are thrown only after the controls are back, and
 * runGuarded() wraps the callbacks because exceptions must not pass through Qt's event loop.
 */
#include "linkfinder/linksearch.h"

#include "base/error.h"
#include "widgets/guard.h"
#include "widgets/linklistdelegate.h"
#include "widgets/linklistview.h"
#include "browser/navigationsound.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

LinkSearch::LinkSearch(Controls controls, OptionsReader options, BrowserFactory factory, QObject *parent)
    : QObject(parent), m_controls(controls), m_options(std::move(options)), m_factory(std::move(factory))
{
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this,
            [this] { runGuarded([this] { loadTimedOut(); }, m_controls.list->window()); });
}

LinkSearch::~LinkSearch() = default;

Browser *LinkSearch::browser()
{
    if (!m_browser) {
        m_browser = m_factory();
        connect(m_browser.get(), &Browser::documentComplete, this, [this](bool topLevel) {
            runGuarded([&] { documentComplete(topLevel); }, m_controls.list->window());
        });
    }
    return m_browser.get();
}

void LinkSearch::start()
{
    QString address = m_controls.address->text();
    if (address.trimmed().isEmpty())
        return;
    setControlsEnabled(false);
    m_controls.list->clear();
    if (!address.endsWith(u'/')) {
        address += u'/';
        m_controls.address->setText(address);
    }
    EnableDisableIESound(0);
    // The state and the timer are set before navigate(): a leftover m_abandoned would make
    // documentComplete() ignore the new page.
    m_waiting = true;
    m_abandoned = false;
    m_loadTimer.start(m_loadTimeout);
    browser()->navigate(address);
}

void LinkSearch::documentComplete(bool topLevel)
{
    if (!topLevel || m_abandoned)
        return;
    m_loadTimer.stop();
    m_waiting = false;
    // Completions during a read only set a flag, so several of them lead to one more read.
    if (m_harvesting) {
        m_again = true;
        return;
    }
    showLink();
}

void LinkSearch::showLink()
{
    m_harvesting = true;
    m_again = false;
    browser()->readLinks([this](const QList<LinkRecord> &records, const QString &error) {
        runGuarded([&] { linksRead(records, error); }, m_controls.list->window());
    });
}

void LinkSearch::linksRead(const QList<LinkRecord> &records, const QString &error)
{
    m_harvesting = false;
    if (!error.isEmpty()) {
        setControlsEnabled(true);
        emit finished();
        throw Error(error);
    }
    // Starts from what the list shows, so a repeated harvest adds to the earlier one.
    QList<LinkEntry> entries = LinkListView::entries(m_controls.list);
    Harvest::harvest(entries, records, m_controls.address->text(), m_options());
    LinkListView::setEntries(m_controls.list, entries);
    setListExtent(m_controls.list);
    if (m_again) // another document completed while this one was read
        return showLink();
    setControlsEnabled(true);
    emit finished();
}

void LinkSearch::setControlsEnabled(bool enabled)
{
    m_controls.start->setEnabled(enabled);
    m_controls.address->setEnabled(enabled);
}

void LinkSearch::loadTimedOut()
{
    if (!m_waiting)
        return;
    // Both flags change before stop(), so a completion that stopping sets off is ignored.
    m_waiting = false;
    m_abandoned = true;
    browser()->stop();
    setControlsEnabled(true);
    emit finished();
    // Dividing by 1000.0 keeps fractions: 1500 ms reads as 1.5.
    throw Error(QStringLiteral("Страница %1 не загрузилась за %2 с; загрузка остановлена.")
                    .arg(m_controls.address->text())
                    .arg(QString::number(m_loadTimeout / 1000.0)));
}
