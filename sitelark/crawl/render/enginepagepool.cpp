#include "crawl/render/enginepagepool.h"

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

struct EnginePagePool::Slot
{
    std::unique_ptr<QWebEnginePage> page;
    Done done; // empty while the slot is free
    QString script;
    quint64 serial = 0; // counts the loads of the slot, so that a late answer finds its own
    QTimer timer;
};

EnginePagePool::EnginePagePool(int pages, int timeoutMs, QObject *parent)
    : QObject(parent), m_profile(std::make_unique<QWebEngineProfile>()), m_timeoutMs(timeoutMs)
{
    // A page that answers with a file is not one to render: its download is refused.
    // A page that names no charset is read as the crawl's own reading takes it.
    m_profile->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    connect(m_profile.get(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    for (int i = 0; i < std::max(1, pages); ++i) {
        auto slot = std::make_unique<Slot>();
        slot->timer.setSingleShot(true);
        connect(&slot->timer, &QTimer::timeout, this, [this, s = slot.get()] {
            replacePage(*s);
            finish(*s, QString(),
                   QCoreApplication::translate("Crawl", "Страница не загрузилась за %1 с")
                       .arg(QString::number(m_timeoutMs / 1000.0)));
        });
        m_slots.push_back(std::move(slot));
    }
}

EnginePagePool::~EnginePagePool()
{
    // The pages go before their profile, those on their way out too.
    for (const auto &slot : m_slots)
        slot->page.reset();
    for (const QPointer<QWebEnginePage> &page : m_retired)
        delete page.data();
}

void EnginePagePool::replacePage(Slot &slot)
{
    ++slot.serial;
    if (slot.page) {
        slot.page->disconnect(this);
        // Deleted from the event loop: the engine may be inside one of its calls.
        std::erase_if(m_retired, [](const QPointer<QWebEnginePage> &page) { return page.isNull(); });
        m_retired.emplace_back(slot.page.release());
        m_retired.back()->deleteLater();
    }
}

void EnginePagePool::run(const QUrl &address, const QString &script, Done done)
{
    Waiting work{address, script, std::move(done)};
    for (const auto &slot : m_slots) {
        if (!slot->done)
            return start(*slot, std::move(work));
    }
    m_waiting.push_back(std::move(work));
}

void EnginePagePool::start(Slot &slot, Waiting work)
{
    if (!slot.page) {
        slot.page = std::make_unique<QWebEnginePage>(m_profile.get());
        slot.page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        connect(slot.page.get(), &QWebEnginePage::loadFinished, this, [this, s = &slot](bool ok) { loaded(*s, ok); });
    }
    slot.done = std::move(work.done);
    slot.script = work.script;
    slot.timer.start(m_timeoutMs);
    slot.page->load(work.address);
}

void EnginePagePool::loaded(Slot &slot, bool ok)
{
    if (!slot.done)
        return;
    const quint64 serial = slot.serial;
    if (!ok) {
        // The page loaded already with the crawl's request; the engine's load failed.
        replacePage(slot);
        return finish(slot, QString(), QCoreApplication::translate("Crawl", "Страница не загрузилась в движке"));
    }
    slot.page->runJavaScript(slot.script, QWebEngineScript::ApplicationWorld,
                             [this, s = &slot, serial](const QVariant &answer) {
                                 // Answered from our own event: the engine is inside this call.
                                 QMetaObject::invokeMethod(
                                     this,
                                     [this, s, serial, text = answer.toString()] {
                                         if (serial != s->serial || !s->done)
                                             return;
                                         ++s->serial; // later loads of this document are not ours
                                         finish(*s, text, QString());
                                     },
                                     Qt::QueuedConnection);
                             });
}

void EnginePagePool::finish(Slot &slot, const QString &answer, const QString &error)
{
    slot.timer.stop();
    const Done done = std::exchange(slot.done, {});
    if (!m_waiting.empty()) {
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        start(slot, std::move(next));
    }
    if (done)
        done(answer, error);
}

void EnginePagePool::cancel()
{
    m_waiting.clear();
    for (const auto &slot : m_slots) {
        if (!slot->done)
            continue;
        slot->timer.stop();
        slot->done = {};
        replacePage(*slot);
    }
}
