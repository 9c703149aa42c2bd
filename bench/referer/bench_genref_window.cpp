// A run from the generator window on 100,000 keyword lines with all eight engines, the run log
// included; and page assignment on the same list.
#include "base/programfolder.h"
#include "keywordlines.h"
#include "referer/ui/genref.h"
#include "scripteddialogs.h"

#include "guibenchmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Large enough for the cost per line to outweigh the fixed cost of a run.
constexpr int LineCount = 100000;

struct Window
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    // Held by pointer so that the constructor can choose the settings file first; declared last,
    // so it is destroyed while dialogs and dir still exist.
    std::unique_ptr<TForm6> form;

    Window()
    {
        ProgramFolder::setSettingsFile(dir.filePath("Settings.ini"));
        form = std::make_unique<TForm6>();
        form->findChild<QLineEdit *>("Edit1")->setText(dir.filePath("out"));
        form->findChild<QPlainTextEdit *>("Memo1")->setPlainText(benchKeywordLines(LineCount).join('\n'));
        // click() toggles the box and emits clicked, as a user's press does, so the result depends
        // on the state the form starts with.
        form->findChild<QCheckBox *>("CheckBox8")->click();
        form->show();
    }
};

void BM_WindowRun(benchmark::State &state)
{
    // Built outside the loop, so filling the box with the lines is not timed.
    Window window;
    QPushButton *start = window.form->findChild<QPushButton *>("Button1");
    for (auto _ : state) {
        start->click();
        QCoreApplication::processEvents(); // the log's layout and painting
    }
    // Exactly one success text per iteration is expected: after three runs the list must hold
    // three of them, and an extra, missing or different dialog marks the benchmark as failed.
    if (window.dialogs.texts() != QStringList(int(state.iterations()), QString::fromUtf8("Генерация прошла успешно!")))
        state.SkipWithError("the run did not succeed");
    state.counters["logLines"] = double(window.form->findChild<QPlainTextEdit *>("Memo4")->document()->blockCount());
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowSetPages(benchmark::State &state)
{
    Window window;
    QPushButton *setPages = window.form->findChild<QPushButton *>("Button3");
    for (auto _ : state) {
        setPages->click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_WindowSetPages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, BenchEngine::None);
}
