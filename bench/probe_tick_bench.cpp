// CPU time of a measurement tick with each pair of the four probe types in the two positions:
// the CS-2000 on its pseudo-terminal, and the QSP720, JETI and CS-200 stand-ins, each maker's
// library in the host process the program starts for it. The figure is the program's own CPU
// time, all its threads; the hosts' work happens in their processes.

#include "bench/offscreen_window.h"
#include "sim/virtual_lab.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QThread>

namespace {

// Rows of the first probe list once every probe is found: the libraries' probes in the order
// they are opened, then the CS-2000 the port search adds.
enum Row { kQsp720 = 0, kJeti = 1, kCs200 = 2, kCs2000 = 3 };

struct Lab {
    vqs::sim::VirtualLab lab;
    vqs::bench::OffscreenWindow window;
    bool found = false;

    Lab() {
        lab.startQsp720();
        lab.setQsp720TimeScale(100.0);
        lab.startJeti();
        lab.startCs200();
        lab.jetiStandIn().setTimeScale(10.0);
        lab.cs200StandIn().setTimeScale(10.0);
        lab.startCs2000(1);
        lab.display().show(QColor(235, 235, 235));
        window.open();
        found = window.tickUntilProbesListed(4);
    }
};

void tickWith(benchmark::State& state, int first, int second) {
    static Lab lab;
    if (!lab.found) return state.SkipWithError("not all four probes were found");
    vqs::TForm1& form = *lab.window.windows.form1;
    form.firstSM->setCurrentIndex(first);
    form.firstSMChange();
    form.scndSM->setCurrentIndex(second + 1);
    form.scndSMChange();
    for (int i = 0; i < 20; ++i) form.Timer1Timer();  // past the first polls that open them
    for (auto _ : state) {
        form.Timer1Timer();
        state.PauseTiming();
        QCoreApplication::processEvents();
        QThread::usleep(300);
        state.ResumeTiming();
    }
}

void BM_TickWithCs2000AndQsp720(benchmark::State& s) {
    tickWith(s, kCs2000, kQsp720);
}
void BM_TickWithJetiAndCs200(benchmark::State& s) {
    tickWith(s, kJeti, kCs200);
}
void BM_TickWithQsp720AndJeti(benchmark::State& s) {
    tickWith(s, kQsp720, kJeti);
}
void BM_TickWithCs200AndCs2000(benchmark::State& s) {
    tickWith(s, kCs200, kCs2000);
}

#define VQS_TICK_BENCHMARK(name) \
    BENCHMARK(name)->Iterations(1000)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)
VQS_TICK_BENCHMARK(BM_TickWithCs2000AndQsp720);
VQS_TICK_BENCHMARK(BM_TickWithJetiAndCs200);
VQS_TICK_BENCHMARK(BM_TickWithQsp720AndJeti);
VQS_TICK_BENCHMARK(BM_TickWithCs200AndCs2000);

}  // namespace

int main(int argc, char** argv) {
    return vqs::bench::runOffscreenBenchmarks(argc, argv);
}
