// The report commands over large folders: "history" of 10,000 reports (1,000 monitors with 10
// reports each), and "print" of 100 reports. Both run as the program runs them, output included.

#include "data/report_file.h"
#include "reports_cli/command_line.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// 1000 monitors with 10 reports each make the 10,000 files that history reads.
constexpr int kMonitors = 1000;
constexpr int kReportsPerMonitor = 10;

// Serials are zero-padded to four digits (monitor 7 gives SN0007). Names repeat every 37 monitors,
// and each visit is dated three months after the previous one.
vqs::Tcaldaten benchReport(int monitor, int visit) {
    vqs::Tcaldaten report;
    report.devsnid = QStringLiteral("SN%1").arg(monitor, 4, 10, QChar('0'));
    report.devname = QStringLiteral("Monitor %1").arg(monitor % 37);
    report.repdate = QDate(2020, 1, 15).addMonths(3 * visit).toString(QStringLiteral("dd.MM.yyyy"));
    report.repgamma = QStringLiteral("2.4");
    // White luminance falls by 1% per visit, so visit 9 scales every slot to 0.91. Slot 0 is left
    // unset.
    const float fade = 1.0f - 0.01f * static_cast<float>(visit);
    for (int slot = 1; slot < vqs::kPatchSlots; ++slot)
        report.xyz[slot] = {95.047f * fade, 100.0f * fade, 108.883f * fade};
    return report;
}

struct Folder {
    QTemporaryDir dir;
    QStringList firstReports;
    Folder() {
        const vqs::PatchCatalogue targets = vqs::makePatchCatalogue();
        for (int m = 0; m < kMonitors; ++m)
            for (int v = 0; v < kReportsPerMonitor; ++v) {
                const vqs::Tcaldaten report = benchReport(m, v);
                vqs::writeReportFile(dir.path(), report, targets);
                // Print takes the first report of each of the first 100 monitors.
                if (v == 0 && firstReports.size() < 100)
                    firstReports.append(vqs::reportFilePath(dir.path(), report));
            }
    }
};

// The function-local static writes the files once on first use, which is before either timing
// loop, and both benchmarks share them.
Folder& folder() {
    static Folder f;
    return f;
}

// Output goes into strings, so formatting is timed but nothing reaches the terminal. Returns the
// command's exit code.
int run(const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    vqs::Console console{outStream, errStream};
    return vqs::runReportCommand(arguments, console);
}

void BM_History10000Reports(benchmark::State& state) {
    const QString reports = folder().dir.path();  // written before the timing starts
    QTemporaryDir out;
    const QString csv = QDir(out.path()).filePath(QStringLiteral("history.csv"));
    // Each iteration rewrites the same CSV path.
    for (auto _ : state)
        if (run({QStringLiteral("history"), reports, QStringLiteral("--csv"), csv}) !=
            0)
            state.SkipWithError("history failed");
    state.counters["reports"] = kMonitors * kReportsPerMonitor;
}
BENCHMARK(BM_History10000Reports)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Print100Reports(benchmark::State& state) {
    QTemporaryDir out;
    QStringList arguments{QStringLiteral("print"), QStringLiteral("--out"), out.path()};
    arguments += folder().firstReports;
    for (auto _ : state)
        if (run(arguments) != 0) state.SkipWithError("print failed");
    state.counters["reports"] = static_cast<double>(folder().firstReports.size());
}
BENCHMARK(BM_Print100Reports)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Overrides any platform already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
