// The whole harvest of a local page with 20,000 links, split into its phases: loading the page,
// reading the links out of the engine (one round trip), the logic, filling the list, measuring its
// extent; and the same from the start of a search to the filled list as the main window binds it.
#include "webengine/webenginebrowser.h"
#include "linkfinder/harvest.h"
#include "linkfinder/pageharvest.h"
#include "localserver.h"
#include "widgets/linklistwidget.h"

#include "guibenchmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

constexpr int LinkCount = 20000;

// Both statics are set up once, on the first call and in this order, so the page is already served
// when a caller gets the server. Three links in four are relative and one is an external nofollow
// link: 15000 and 5000.
LocalServer &server()
{
    static LocalServer instance;
    static const bool served = [] {
        std::string body = "<html><body>";
        for (int i = 0; i < LinkCount; ++i) {
            const std::string n = std::to_string(i);
            body += i % 4 == 3 ? "<a href=\"http://other" + n + ".example.org/\" rel=\"nofollow\">" + n + "</a>\n"
                               : "<a href=\"/section/page-" + n + ".html\">" + n + "</a>\n";
        }
        body += "</body></html>";
        instance.serve("/page.html", body);
        return true;
    }();
    Q_UNUSED(served);
    return instance;
}

// Reads the timer without restarting it, so successive readings share one zero point and a phase
// is the difference of two.
double ms(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the steps of a harvest by hand, one after another, to read the clock between them. The
// browser and the list are made once, outside the measured time.
void BM_PageHarvest_Phases(benchmark::State &state)
{
    const QString address = server().url(QStringLiteral("/page.html"));
    WebEngineBrowser browser;
    LinkListWidget list;
    double load = 0, read = 0, logic = 0, fillList = 0, extent = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The spy must be listening before the navigation starts, or a completion could pass
        // unseen and the wait would run to its limit.
        QSignalSpy complete(&browser, &Browser::documentComplete);
        browser.navigate(address + QStringLiteral("?%1").arg(state.iterations()));
        if (!complete.wait(60000))
            state.SkipWithError("the page did not complete");
        const double t0 = ms(timer);
        const QList<LinkRecord> records = browser.links();
        const double t1 = ms(timer);
        QList<LinkEntry> entries;
        Harvest::harvest(entries, records, address, SearchOptions());
        const double t2 = ms(timer);
        list.setEntries(entries);
        const double t3 = ms(timer);
        list.updateExtent();
        const double t4 = ms(timer);
        // The readings are running totals: with t0 = 300 and t1 = 350, loading took 300 ms and
        // reading 50 ms. The five differences add up to t4.
        load += t0;
        read += t1 - t0;
        logic += t2 - t1;
        fillList += t3 - t2;
        extent += t4 - t3;
        // The library wants seconds, and t4 is in milliseconds: 450 becomes 0.45. The count check
        // below falls outside this time.
        state.SetIterationTime(t4 / 1000);
        // The page's addresses are all different, so a lower count means that links were lost and
        // the times describe less work.
        if (list.count() != LinkCount)
            state.SkipWithError("wrong number of entries");
    }
    // The sums cover all passes; dividing by their number makes each counter the mean of one pass.
    const double n = double(state.iterations());
    state.counters["load_ms"] = load / n;
    state.counters["read_ms"] = read / n;
    state.counters["logic_ms"] = logic / n;
    state.counters["fill_ms"] = fillList / n;
    state.counters["extent_ms"] = extent / n;
}

void BM_PageHarvest_ClickToList(benchmark::State &state)
{
    LinkListWidget list;
    PageHarvest harvest([] { return std::make_unique<WebEngineBrowser>(); }, [] { return SearchOptions(); });
    // The list is filled inside the harvest's own signal, so the filling belongs to the measured
    // time. The count check after the wait relies on this having run before finished arrives.
    QObject::connect(&harvest, &PageHarvest::harvested, &list, [&] {
        list.setEntries(harvest.entries());
        list.updateExtent();
    });
    for (auto _ : state) {
        const QString address = server().url(QStringLiteral("/page.html?c%1").arg(state.iterations()));
        QElapsedTimer timer;
        timer.start();
        // Made anew for each pass and before the start, so it sees the end of this harvest and no
        // earlier one.
        QSignalSpy finished(&harvest, &PageHarvest::finished);
        // Without this, the entries of the previous pass could satisfy the count check after a
        // harvest that delivered nothing.
        list.setEntries({});
        harvest.start(address);
        if (!finished.wait(60000))
            state.SkipWithError("the harvest did not end");
        state.SetIterationTime(ms(timer) / 1000);
        if (list.count() != LinkCount)
            state.SkipWithError("wrong number of entries");
    }
}

// The extent alone, over the entries the page gives.
void BM_ListExtent(benchmark::State &state)
{
    QList<LinkEntry> entries;
    const QString address = server().url(QStringLiteral("/page.html"));
    for (int i = 0; i < LinkCount; ++i) {
        const QString n = QString::number(i);
        // Gives the list the same addresses as the served page without loading it. The leading
        // slash makes the resolved address replace "/page.html" and keep the server's host and
        // port.
        entries.append({i % 4 == 3
                            ? QStringLiteral("http://other%1.example.org/").arg(n)
                            : QUrl(address).resolved(QUrl(QStringLiteral("/section/page-%1.html").arg(n))).toString(),
                        Colors::Black});
    }
    LinkListWidget list;
    // The list is filled once before the loop, so only the measuring is timed.
    list.setEntries(entries);
    for (auto _ : state)
        list.updateExtent();
}

} // namespace

BENCHMARK(BM_ListExtent)->Unit(benchmark::kMillisecond);
// The reported time is the one each pass sets itself, and the number of passes is fixed at five;
// the extent benchmark above leaves both to the library.
BENCHMARK(BM_PageHarvest_Phases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageHarvest_ClickToList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // Widgets need a QApplication, which the main of BENCHMARK_MAIN does not create.
    return runGuiBenchmarks(argc, argv, BenchEngine::Page);
}
