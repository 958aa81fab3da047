/*
 * Starts a set of network monitors, each on an address, name and serial derived from its index and
 * with a stored report of its own, and owns them until stop() or the next start(). start() stops
 * any earlier set first, so a second call replaces the monitors rather than adding to them. When a
 * monitor fails to start, the ones before it keep running and the failing one is dropped. The two
 * totals add up the counters of the monitors now running.
 */
#include "sim/virtual_facility.h"

#include <sys/resource.h>

namespace vqs::sim {

namespace {

constexpr int kMonitorsPerSubnet = 250;

// Each monitor's report differs from the others', so a report that lands on the wrong record
// shows.
void giveOwnReport(StoredReport& report, int k) {
    // Only the day varies, so dates repeat every 28 monitors (k = 30 gives "3.3.2026"); the scale
    // below keeps such reports apart.
    report.repdate = QByteArray::number(1 + k % 28) + ".3.2026";
    // Monitor 0 keeps its values unchanged, and k = 30 scales every XYZ value by 1.03.
    const double scale = 1.0 + k / 1000.0;
    for (auto& xyz : report.xyz)
        for (double& v : xyz) v *= scale;
}

}  // namespace

long raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
    // Only a soft limit below the hard one is raised; setrlimit's result is not checked, so the
    // second getrlimit reports the limit that actually holds.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<long>(limit.rlim_cur);
}

QString VirtualFacility::addressOf(int k) {
    return QStringLiteral("127.0.%1.%2")
        .arg(1 + k / kMonitorsPerSubnet)
        .arg(1 + k % kMonitorsPerSubnet);
}

QByteArray VirtualFacility::nameOf(int k) {
    return QStringLiteral("Facility %1").arg(k + 1, 3, 10, QLatin1Char('0')).toLatin1();
}

QByteArray VirtualFacility::serialOf(int k) {
    return QStringLiteral("FAC-%1").arg(k + 1, 4, 10, QLatin1Char('0')).toLatin1();
}

QString VirtualFacility::start(int count) {
    stop();
    raiseOpenFileLimit();
    monitors_.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        auto monitor =
            std::make_unique<VirtualNetworkMonitor>(addressOf(k), nameOf(k), serialOf(k));
        giveOwnReport(monitor->storedReport(), k);
        if (!monitor->start()) return addressOf(k) + QStringLiteral(": ") + monitor->error();
        monitors_.push_back(std::move(monitor));
    }
    return {};
}

void VirtualFacility::stop() {
    monitors_.clear();
}

long VirtualFacility::answersSent() const {
    long sum = 0;
    for (const auto& m : monitors_) sum += m->discoveryRequests();
    return sum;
}

long VirtualFacility::reportQueries() const {
    long sum = 0;
    for (const auto& m : monitors_) sum += m->reportQueries();
    return sum;
}

}  // namespace vqs::sim
