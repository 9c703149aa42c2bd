#include "referer/generatorrun.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QDir>

namespace Referer {

Run::Run(KeywordText lines, std::optional<PageRange> pages) : m_problem(runLinesProblem(lines))
{
    if (!m_problem.isEmpty())
        return;
    if (pages)
        lines = PageDraw(pages->from, pages->to)(lines);
    m_keywords = std::make_unique<KeywordList>(std::move(lines));
}

Run::Run(const QStringList &lines, std::optional<PageRange> pages) : Run(joinKeywordLines(lines), pages) { }

Run::~Run() = default;

void Run::makeFolder(const QString &folder)
{
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
}

bool Run::generate(const QList<Engine> &engines, const RunOptions &options, const Hooks &hooks)
{
    if (!m_problem.isEmpty())
        throw Error(m_problem);
    QList<Engine> chosen;
    for (Engine engine : AllEngines) {
        if (engines.contains(engine))
            chosen << engine;
    }
    QString log;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        if (hooks.starting)
            hooks.starting(chosen.at(i), i, chosen.size());
        // The engine's log lines go out in one piece, also when the engine fails.
        const auto showLog = [&] {
            if (log.endsWith(u'\n'))
                log.chop(1);
            if (hooks.logged)
                hooks.logged(log);
            log.resize(0);
        };
        try {
            // Nobody to show it to: no log is made.
            m_written << GenRefs(chosen.at(i), *m_keywords, options, hooks.logged ? &log : nullptr);
        } catch (const Error &e) {
            showLog();
            throw Error(QCoreApplication::translate("Referer", "Генерация прервана. %1").arg(e.text()));
        }
        showLog();
        if (hooks.stop && hooks.stop())
            return false;
    }
    return true;
}

} // namespace Referer
