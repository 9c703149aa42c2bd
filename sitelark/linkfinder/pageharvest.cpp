#include "linkfinder/pageharvest.h"

#include "browser/navigationsound.h"

PageHarvest::PageHarvest(BrowserFactory factory, OptionsReader options, QObject *parent)
    : QObject(parent), m_factory(std::move(factory)), m_options(std::move(options))
{
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &PageHarvest::loadTimedOut);
}

PageHarvest::~PageHarvest() = default;

Browser *PageHarvest::browser()
{
    if (!m_browser) {
        m_browser = m_factory();
        connect(m_browser.get(), &Browser::documentComplete, this, &PageHarvest::documentComplete);
    }
    return m_browser.get();
}

void PageHarvest::start(const QString &address)
{
    m_address = address;
    m_entries.clear();
    EnableDisableIESound(0);
    m_waiting = true;
    m_abandoned = false;
    m_loadTimer.start(m_loadTimeout);
    browser()->navigate(address);
}

void PageHarvest::documentComplete(bool topLevel)
{
    if (!topLevel || m_abandoned)
        return;
    m_loadTimer.stop();
    m_waiting = false;
    if (m_harvesting) {
        m_again = true;
        return;
    }
    harvestDocument();
}

void PageHarvest::harvestDocument()
{
    m_harvesting = true;
    m_again = false;
    browser()->readLinks(
        [this](const QList<LinkRecord> &records, const QString &error) { linksRead(records, error); });
}

void PageHarvest::linksRead(const QList<LinkRecord> &records, const QString &error)
{
    m_harvesting = false;
    if (!error.isEmpty())
        return emit finished(error);
    Harvest::harvest(m_entries, records, m_address, m_options());
    emit harvested();
    if (m_again) // another document completed while this one was read
        return harvestDocument();
    emit finished(QString());
}

void PageHarvest::loadTimedOut()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_abandoned = true;
    browser()->stop();
    emit finished(QStringLiteral("Страница %1 не загрузилась за %2 с; загрузка остановлена.")
                      .arg(m_address, QString::number(m_loadTimeout / 1000.0)));
}
