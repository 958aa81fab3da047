// Reading a report directory of 1000 report files into the monitor list and the device grid,
// as start-up and every save do.

#include "app/main_window_views.h"
#include "bench/offscreen_window.h"
#include "data/report_file.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kReports = 1000;

struct Folder {
    vqs::bench::OffscreenWindow window;

    Folder() {
        for (int i = 0; i < kReports; ++i) {
            vqs::Tcaldaten report;
            // 7919 has no factor 2 or 5, so i×7919 mod 1000 visits every serial from 0000 to 0999
            // exactly once, in scattered order (i=1 gives 0919, i=2 gives 0838).
            report.devsnid = QStringLiteral("SN%1").arg((i * 7919) % kReports, 4, 10, QChar('0'));
            report.devname = QStringLiteral("Monitor %1").arg(i % 37);
            report.repdate = QStringLiteral("10.12.2026");
            for (int slot = 1; slot < vqs::kPatchSlots; ++slot)
                report.xyz[slot] = {slot * 1.1f, slot * 1.2f, slot * 1.3f};
            // The files are written into the window's temporary directory before open() creates
            // the windows.
            vqs::writeReportFile(window.dir.path(), report, window.state.targets);
        }
        window.open();
    }
};

void BM_ScanAndFillDeviceGrid(benchmark::State& state) {
    static Folder folder;
    for (auto _ : state) {
        // Removing the file-sourced monitors first means each scan starts without the previous
        // iteration's records.
        vqs::removeMonitors(*folder.window.state.monitors, vqs::kSourceFile);
        vqs::scanReportDir(folder.window.dir.path(), *folder.window.state.monitors,
                           folder.window.state.targets);
        folder.window.windows.form1->views().fillDeviceGrid();
    }
    // Counts the used monitor records left after the last iteration.
    state.counters["records"] = vqs::usedMonitorCount(*folder.window.state.monitors);
}
BENCHMARK(BM_ScanAndFillDeviceGrid)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return vqs::bench::runOffscreenBenchmarks(argc, argv);
}
