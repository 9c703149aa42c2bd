#pragma once

#include "base/error.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <memory>

// The one way the program blocks: a nested event loop that runs until an operation says it is
// done, or until a time-out passes without progress. The done handle may be called before the
// wait starts, during it, or after it has ended (then it does nothing), so callbacks that
// outlive the wait are safe.
class NestedWait
{
    struct State
    {
        bool done = false;
        QEventLoop *loop = nullptr;
    };

public:
    class Done
    {
    public:
        void operator()() const
        {
            m_state->done = true;
            if (m_state->loop)
                m_state->loop->quit();
        }

    private:
        friend class NestedWait;
        explicit Done(std::shared_ptr<State> state) : m_state(std::move(state)) { }
        std::shared_ptr<State> m_state;
    };

    // A negative time-out waits without end.
    explicit NestedWait(int timeoutMs = -1, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
        : m_timeout(timeoutMs), m_flags(flags)
    {
        m_timer.setSingleShot(true);
        // Waits that are pauses of a given length must not end early, as coarse timers may.
        m_timer.setTimerType(Qt::PreciseTimer);
    }

    Done done() const { return Done(m_state); }
    // Progress: the time-out counts again from now.
    void restartTimeout()
    {
        if (m_timer.isActive())
            m_timer.start(m_timeout);
    }
    // Waits; true when done came first (also when it had come before), false on the time-out.
    bool exec()
    {
        if (m_state->done)
            return true;
        QEventLoop loop;
        m_state->loop = &loop;
        const auto timeout = QObject::connect(&m_timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (m_timeout >= 0)
            m_timer.start(m_timeout);
        // Qt's GLib dispatcher looks at posted events only when something new is posted: a wait
        // that starts while one posted event is delivered would sleep on those queued behind it,
        // among them the work that would end the wait.
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
        loop.exec(m_flags);
        m_timer.stop();
        QObject::disconnect(timeout);
        m_state->loop = nullptr;
        return m_state->done;
    }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
    QTimer m_timer;
    int m_timeout;
    QEventLoop::ProcessEventsFlags m_flags;
};

// Starts an operation that answers (value, error text) through the handler it is given and waits
// for that answer. Throws Error with the error text, or with timeoutText when no answer came
// within timeoutMs (negative: no time-out). A late answer is dropped.
template <class Value, class Start>
Value waitForAnswer(Start start, int timeoutMs = -1, const QString &timeoutText = QString())
{
    struct Answer
    {
        Value value;
        QString error;
    };
    const auto answer = std::make_shared<Answer>();
    NestedWait wait(timeoutMs);
    start([answer, done = wait.done()](const Value &value, const QString &error) {
        answer->value = value;
        answer->error = error;
        done();
    });
    if (!wait.exec())
        throw Error(timeoutText);
    if (!answer->error.isEmpty())
        throw Error(answer->error);
    return answer->value;
}
