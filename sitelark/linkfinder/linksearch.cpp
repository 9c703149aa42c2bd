#include "linksearch.h"

#include "frame/error.h"
#include "frame/guard.h"
#include "frame/linklistdelegate.h"
#include "linklistview.h"
#include "navigationsound.h"
#include "webenginebrowser.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

LinkSearch::LinkSearch(Controls controls, OptionsReader options, BrowserFactory factory, QObject *parent)
    : QObject(parent), m_controls(controls), m_options(std::move(options)), m_factory(std::move(factory))
{
    if (!m_factory)
        m_factory = [] { return std::make_unique<WebEngineBrowser>(); };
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
    m_waiting = true;
    m_abandoned = false;
    m_loadTimer.start(m_loadTimeout);
    browser()->navigate(address);
}

void LinkSearch::documentComplete(bool topLevel)
{
    if (!topLevel || m_abandoned)
        return;
    if (m_harvesting) {
        m_again = true;
        return;
    }
    m_loadTimer.stop();
    m_waiting = false;
    m_harvesting = true;
    try {
        do {
            m_again = false;
            showLink();
        } while (m_again);
    } catch (...) {
        m_harvesting = false;
        setControlsEnabled(true);
        emit finished();
        throw;
    }
    m_harvesting = false;
    setListExtent(m_controls.list);
    emit finished();
}

void LinkSearch::showLink()
{
    const QList<LinkRecord> records = browser()->links();
    QList<LinkEntry> entries = LinkListView::entries(m_controls.list);
    Harvest::harvest(entries, records, m_controls.address->text(), m_options());
    LinkListView::setEntries(m_controls.list, entries);
    setControlsEnabled(true);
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
    m_waiting = false;
    m_abandoned = true;
    browser()->stop();
    setControlsEnabled(true);
    emit finished();
    throw Error(QStringLiteral("Страница %1 не загрузилась за %2 с; загрузка остановлена.")
                    .arg(m_controls.address->text())
                    .arg(QString::number(m_loadTimeout / 1000.0)));
}
