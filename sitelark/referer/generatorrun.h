#pragma once

#include "referer/keywordtext.h"
#include "referer/refererengines.h"
#include "referer/refererrun.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A run of the referer generators on one keyword list, as the window and sitelark-cli make it:
// the lines checked, the output folder made, the chosen engines run in run order, and a failure
// reported as the run's interruption.
namespace Referer {

// A range of result pages, "от" from and "до" to (see drawPage).
struct PageRange
{
    int from = 0;
    int to = 0;
};

class Run
{
public:
    struct Hooks
    {
        // Before each engine: its place among the chosen ones (from 0) and their number.
        std::function<void(Engine engine, qsizetype index, qsizetype count)> starting;
        // After each engine, also one that failed: its log lines without the last line feed. The
        // buffer serves the next engine as well.
        std::function<void(const QString &log)> logged;
        // After each engine that succeeded: true stops the run there.
        std::function<bool()> stop;
    };

    // Takes the keyword lines; when they can make a run and a page range is given, every line
    // gets a page drawn from it first.
    explicit Run(KeywordText lines, std::optional<PageRange> pages = {});
    explicit Run(const QStringList &lines, std::optional<PageRange> pages = {});
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Why the lines cannot make a run (runLinesProblem); empty when they can.
    const QString &problem() const { return m_problem; }

    // Makes the output folder when it is missing, one level deep: a failure shows when the first
    // engine writes its file.
    static void makeFolder(const QString &folder);

    // Runs the chosen engines in run order, each writing its file into options.folder; returns
    // false when hooks.stop ended the run. Throws Error, "Генерация прервана." and the engine's
    // error, when an engine fails; the files of the engines before stay (written()).
    bool generate(const QList<Engine> &engines, const RunOptions &options, const Hooks &hooks = {});
    // The files written so far, in run order.
    const QStringList &written() const { return m_written; }

private:
    QString m_problem;
    std::unique_ptr<KeywordList> m_keywords;
    QStringList m_written;
};

} // namespace Referer
