#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWebEnginePage;
class QWebEngineProfile;

// Pages loaded in the page engine, several at once: each its own engine page, all of one private
// profile (nothing is kept on disk). Once a page has loaded, a script reads what is wanted of the
// document as its own scripts left it.
class EnginePagePool : public QObject
{
    Q_OBJECT

public:
    // The script's answer (a string), or why there is none.
    using Done = std::function<void(const QString &answer, const QString &error)>;

    EnginePagePool(int pages, int timeoutMs, QObject *parent = nullptr);
    ~EnginePagePool() override;

    // Loads the address and runs the script (an expression giving a string) in the loaded
    // document, apart from the page's own scripts; done is called once, from the event loop, unless
    // cancelled. Loads wait their turn when every engine page is busy; the time-out covers both.
    void run(const QUrl &address, const QString &script, Done done);
    // Drops the loads that wait and stops those under way; their done is never called.
    void cancel();

private:
    struct Slot;
    struct Waiting
    {
        QUrl address;
        QString script;
        Done done;
    };

    void start(Slot &slot, Waiting work);
    void loaded(Slot &slot, bool ok);
    void finish(Slot &slot, const QString &answer, const QString &error);
    // A fresh engine page for the slot: an abandoned load reports nothing into the next one.
    void replacePage(Slot &slot);

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<QPointer<QWebEnginePage>> m_retired; // replaced, deleted from the event loop
    std::deque<Waiting> m_waiting;
    int m_timeoutMs;
};
