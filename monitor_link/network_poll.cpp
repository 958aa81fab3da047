#include "monitor_link/network_poll.h"

#include "data/report_file.h"
#include "monitor_link/monitor_link.h"
#include "monitor_link/monitor_messages.h"

#include <algorithm>
#include <memory>

namespace vqs {

namespace {

constexpr int kReplyTicks = kPollGivenUp - kPollAsked;

bool isAsked(const Tdevices& d) {
    return d.sourceType == kSourceNetwork && d.pollState >= kPollAsked &&
           d.pollState < kPollGivenUp;
}

bool isFree(const PollQuery& q) {
    return q.monitor.isEmpty();
}

void release(PollQuery& q) {
    disconnect(q.connection);
    q.monitor.clear();
    q.record = -1;
    q.queryOwed = false;
    q.connectingTicks = 0;
    q.reply.clear();
}

PollQuery* queryOf(NetworkPoll& poll, const QString& monitor) {
    for (PollQuery& q : poll.queries)
        if (!isFree(q) && q.monitor == monitor) return &q;
    return nullptr;
}

// The record the query asked for. Records keep their slots while the list grows, but removing
// records of another kind moves them, so the query's monitor is looked for when its slot holds
// another one.
int recordOf(PollQuery& q, const MonitorList& monitors) {
    const auto matches = [&](int i) {
        return isAsked(monitors[i]) && monitors[i].source == q.monitor;
    };
    if (q.record >= 0 && q.record < kMonitorCapacity && matches(q.record)) return q.record;
    const int n = usedMonitorCount(monitors);
    for (int i = 0; i < n; ++i)
        if (matches(i)) return q.record = i;
    return -1;
}

// Starts the query of the record; false when the connect was refused at once (no IPv4 address,
// or not loopback where only loopback is allowed).
bool askForReport(PollQuery& q, Tdevices& d, int index) {
    connectTo(q.connection, d.source);
    if (q.connection.client.state() == TcpClient::State::Unconnected) return false;
    q.monitor = d.source;
    q.record = index;
    q.reply.clear();
    d.pollState = kPollAsked;
    q.connectingTicks = 0;
    // A query queued on a connect that fails would fail once more; it waits for the connection.
    q.queryOwed = q.connection.client.state() != TcpClient::State::Connected;
    if (!q.queryOwed) sendLine(q.connection, kReportQueryLine);
    return true;
}

// Another network record already holds this identity.
bool identityListedElsewhere(const MonitorList& monitors, int self, const Tcaldaten& report) {
    const int n = usedMonitorCount(monitors);
    for (int i = 0; i < n; ++i) {
        const Tdevices& other = monitors[i];
        if (i != self && other.sourceType == kSourceNetwork &&
            sameMonitorIdentity(other.report.devsnid, other.report.devname, report.devsnid,
                                report.devname))
            return true;
    }
    return false;
}

// Whether the report's identity replaces the record's. A report that names the monitor as far as
// a report can (its name bounded, cut before the first byte beyond ASCII) leaves the fuller one
// discovery gave, so the next discovery answer finds this record again. One that names another
// monitor renames the record, unless another record is that monitor already: a monitor whose
// report and answer disagree would otherwise gain a record at every answer.
bool takeReportIdentity(const MonitorList& monitors, int self, Tdevices& d, const QString& devsnid,
                        const QString& devname) {
    const bool renames =
        !sameMonitorIdentity(devsnid, devname, d.report.devsnid, d.report.devname) &&
        !identityListedElsewhere(monitors, self, d.report);
    if (!renames) {
        d.report.devsnid = devsnid;
        d.report.devname = devname;
    }
    return renames;
}

// One tick of a query under way.
bool awaitReport(PollQuery& q, MonitorList& monitors, const PatchCatalogue& targets) {
    const int index = recordOf(q, monitors);
    if (index < 0) {
        // Its record went (the list was emptied of network monitors meanwhile).
        release(q);
        return false;
    }
    Tdevices& d = monitors[index];
    const bool connected = isConnected(q.connection);
    if (q.queryOwed) {
        if (connected) {
            q.queryOwed = false;
            sendLine(q.connection, kReportQueryLine);
        } else if (q.connection.client.state() == TcpClient::State::Unconnected ||
                   ++q.connectingTicks >= kReplyTicks) {
            // The connect did not get through: asked again when the cursor comes round.
            d.pollState = kPollNew;
            release(q);
        }
        return false;
    }
    // Connected, or dropped after the query: what arrived counts. What was there at the last
    // look was read then, and was no whole report; with many queries under way, reading it again
    // at every tick would cost the tick most of its time.
    const QString devsnid = d.report.devsnid;
    const QString devname = d.report.devname;
    const bool news = takeArrived(q.connection, q.reply) > 0;
    const bool complete =
        news && parseReport(q.reply.text, q.reply.text.size(), d.report, targets);
    const bool renamed = news && takeReportIdentity(monitors, index, d, devsnid, devname);
    if (complete) {
        d.pollState = kPollDone;
        release(q);
    } else if (++d.pollState == kPollGivenUp) {
        release(q);
    }
    return renamed;
}

// Free places take the next monitors from the cursor on; one crossing of the list at most.
void startQueries(NetworkPoll& poll, MonitorList& monitors) {
    int free = 0;
    for (const PollQuery& q : poll.queries) free += isFree(q) ? 1 : 0;
    free = std::min(free, kPollStartsPerTick);
    for (int pass = 0; pass <= kMonitorCapacity && free > 0; ++pass) {
        if (poll.cursor < 0 || poll.cursor >= kMonitorCapacity ||
            monitors[poll.cursor].sourceType == kSourceEmpty) {
            poll.cursor = 0;
            return;
        }
        Tdevices& d = monitors[poll.cursor];
        const int index = poll.cursor++;
        if (d.sourceType != kSourceNetwork || queryOf(poll, d.source)) continue;
        // Waiting without a query of its own (set so by hand, or left by a list that changed):
        // it is asked anew.
        if (isAsked(d)) d.pollState = kPollNew;
        if (d.pollState != kPollNew) continue;
        for (PollQuery& q : poll.queries) {
            if (!isFree(q)) continue;
            if (askForReport(q, d, index)) --free;
            break;
        }
    }
}

}  // namespace

NetworkPoll::NetworkPoll() {
    // A monitor is told as refusing once, whichever of the connections met the refusal.
    const auto told = std::make_shared<QSet<QString>>();
    for (PollQuery& q : queries) {
        q.connection.episodesPerHost = true;
        q.connection.toldHosts = told;
    }
}

bool networkPollStep(NetworkPoll& poll, MonitorList& monitors, const PatchCatalogue& targets) {
    bool renamed = false;
    for (PollQuery& q : poll.queries)
        if (!isFree(q)) renamed |= awaitReport(q, monitors, targets);
    startQueries(poll, monitors);
    return renamed;
}

bool networkPollStep(MonitorLink& link, MonitorList& monitors, const PatchCatalogue& targets) {
    return networkPollStep(link.networkPoll, monitors, targets);
}

void forgetPollReply(MonitorLink& link, MonitorList& monitors, int index) {
    if (index < 0 || index >= kMonitorCapacity) return;
    Tdevices& d = monitors[index];
    if (!isAsked(d)) return;
    d.pollState = kPollDone;
    if (PollQuery* q = queryOf(link.networkPoll, d.source)) release(*q);
}

PollProgress pollProgress(const MonitorList& monitors) {
    PollProgress progress;
    const int n = usedMonitorCount(monitors);
    for (int i = 0; i < n; ++i) {
        if (monitors[i].sourceType != kSourceNetwork) continue;
        ++progress.listed;
        if (monitors[i].pollState == kPollDone) ++progress.read;
    }
    return progress;
}

}  // namespace vqs
