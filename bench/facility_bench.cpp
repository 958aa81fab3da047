// A facility of 200 or 500 network monitors on one segment, with the main window ticking in real
// time (a tick every 100 ms, the upkeep every second) and the virtual CS-2000 measuring. The
// monitors run in a process of their own (vqs-virtual-facility), started at a random point of
// the discovery period. Reported as counters: seconds until every monitor is listed, discovery
// answers lost (the kernel's drop count of the program's socket, and answers sent but never
// taken), the program's UDP receive queue at its fullest, seconds until half, 90 % and every
// report is read, the tick's CPU time (mean and largest), and the program's resident memory.
// Run inside `unshare -n` with lo up: only loopback.

#include "app/tform1.h"
#include "bench/offscreen_window.h"
#include "monitor_link/monitor_link.h"
#include "monitor_link/network_poll.h"
#include "sim/virtual_lab.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <ctime>

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Receive queue (bytes) and drops of the UDP socket on the local port, from /proc/net/udp.
struct UdpSocketState {
    long queued = 0;
    long drops = 0;
};
UdpSocketState udpSocketState(quint16 port) {
    QFile file(QStringLiteral("/proc/net/udp"));
    UdpSocketState state;
    if (!file.open(QIODevice::ReadOnly)) return state;
    const QByteArray suffix = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 13 || !f[1].endsWith(suffix)) continue;
        state.queued = f[4].split(':').value(1).toLong(nullptr, 16);
        state.drops = f.last().toLong();
    }
    return state;
}

double residentMb(const char* field) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(7).simplified().split(' ')[0].toDouble() / 1024;
    return 0;
}

// One line of the facility's answer to a command.
long askFacility(QProcess& facility, const char* command) {
    facility.write(QByteArray(command) + '\n');
    facility.waitForReadyRead(2000);
    return facility.readLine().trimmed().toLong();
}

struct Lab {
    vqs::bench::OffscreenWindow window;
    vqs::sim::VirtualLab lab;
    vqs::TForm1* form = nullptr;

    Lab() {
        window.store.writeText(vqs::settingKey(QStringLiteral("NETWORKIP")),
                               vqs::settingValueName(QStringLiteral("NETWORKIP")),
                               QStringLiteral("127.255.255.255"));
        lab.startCs2000(1);
        lab.display().show(QColor(235, 235, 235));
        form = &window.open();
        window.tickUntilProbesListed(1);
    }
};

void BM_FacilityListedAndRead(benchmark::State& state) {
    const int monitors = static_cast<int>(state.range(0));
    Lab lab;
    QProcess facility;
    facility.setProgram(QStringLiteral(VQS_VIRTUAL_FACILITY));
    facility.setArguments({QString::number(monitors)});
    facility.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    facility.start();
    if (!facility.waitForReadyRead(60000) || !facility.readLine().startsWith("ready")) {
        state.SkipWithError("the virtual facility did not start (run inside unshare -n)");
        return;
    }
    vqs::MonitorList& list = *lab.window.state.monitors;
    vqs::MonitorLink& link = *lab.window.state.monitorLink;
    const long dropsBefore = udpSocketState(link.datagrams.localPort()).drops;
    const long answersBefore = askFacility(facility, "answers");
    const long takenBefore = lab.form->link().discoveryAnswers();

    double listedS = -1, halfS = -1, ninetyS = -1, allS = -1, cpuSum = 0, cpuMax = 0;
    double upkeepMax = 0;
    long queueMax = 0;
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        while (clock.elapsed() < 75000 && allS < 0) {
            // Each timer's call is one event of the window's thread: each is a tick of its own.
            double before = threadCpuMs();
            lab.form->Timer1Timer();
            double cpu = threadCpuMs() - before;
            cpuSum += cpu;
            cpuMax = std::max(cpuMax, cpu);
            if (ticks % 10 == 9) {
                before = threadCpuMs();
                lab.form->Timer2Timer();
                upkeepMax = std::max(upkeepMax, threadCpuMs() - before);
            }
            ++ticks;
            queueMax = std::max(queueMax, udpSocketState(link.datagrams.localPort()).queued);
            const vqs::PollProgress p = vqs::pollProgress(list);
            const double s = clock.elapsed() / 1000.0;
            if (listedS < 0 && p.listed == monitors) listedS = s;
            if (halfS < 0 && p.read * 2 >= monitors) halfS = s;
            if (ninetyS < 0 && p.read * 10 >= monitors * 9) ninetyS = s;
            if (allS < 0 && p.read == monitors) allS = s;
            while (clock.elapsed() < ticks * 100LL) {
                QCoreApplication::processEvents();
                QThread::usleep(500);
            }
        }
    }
    // Ticks take what is still waiting (a round of answers may have just come), then the count
    // is compared: an answer still queued is not lost.
    for (int i = 0; i < 40 && udpSocketState(link.datagrams.localPort()).queued > 0; ++i) {
        QThread::msleep(100);
        QCoreApplication::processEvents();
        lab.form->Timer1Timer();
    }
    const long sent = askFacility(facility, "answers") - answersBefore;
    const long taken = lab.form->link().discoveryAnswers() - takenBefore;
    facility.write("quit\n");
    facility.waitForFinished(5000);

    state.counters["monitors"] = monitors;
    state.counters["listed_s"] = listedS;
    state.counters["read50_s"] = halfS;
    state.counters["read90_s"] = ninetyS;
    state.counters["read100_s"] = allS;
    state.counters["answers_sent"] = static_cast<double>(sent);
    state.counters["answers_lost"] = static_cast<double>(sent - taken);
    state.counters["kernel_drops"] =
        static_cast<double>(udpSocketState(link.datagrams.localPort()).drops - dropsBefore);
    state.counters["rx_queue_max_kB"] = queueMax / 1024.0;
    state.counters["rcvbuf_kB"] = link.datagrams.receiveBufferSize() / 1024.0;
    state.counters["tick_cpu_mean_ms"] = ticks > 0 ? cpuSum / ticks : 0;
    state.counters["tick_cpu_max_ms"] = cpuMax;
    state.counters["upkeep_cpu_max_ms"] = upkeepMax;
    state.counters["rss_MB"] = residentMb("VmRSS:");
    state.counters["rss_peak_MB"] = residentMb("VmHWM:");
}
BENCHMARK(BM_FacilityListedAndRead)->Arg(200)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return vqs::bench::runOffscreenBenchmarks(argc, argv);
}
