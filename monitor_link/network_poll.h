#pragma once
// The report query of the network monitors: up to kPollQueries monitors at a time, each over a
// connection of its own, taken in list order, one step per measurement tick. A monitor gets the
// query "VQS_?" and 30 ticks to deliver its whole report; the keys found so far are written into
// its record on every tick. Its pollState says where it stands: 0 not asked, 1..30 waiting, 31
// given up, 100 done; neither 31 nor 100 is asked again. A monitor that is slow, silent or
// refuses holds up only its own query, not the others.

#include "data/monitor_records.h"
#include "monitor_link/monitor_connection.h"
#include "monitor_link/tcp_reply_text.h"
#include "tables/patch_catalogue.h"

#include <array>

namespace vqs {

inline constexpr int32_t kPollNew = 0;
inline constexpr int32_t kPollAsked = 1;
inline constexpr int32_t kPollGivenUp = 31;
inline constexpr int32_t kPollDone = 100;

// Queries under way at once: enough that a facility's reports come in within seconds, few
// enough that the program holds a handful of sockets.
inline constexpr int kPollQueries = 16;
// Queries started in one tick at most. Monitors on one network answer within a tick, so queries
// started together end together: started a few a tick, their connects, reports and ends spread
// over the ticks instead of all falling into one (still 20 monitors a second).
inline constexpr int kPollStartsPerTick = 2;

// One query under way, or a free place for the next.
struct PollQuery {
    MonitorConnection connection;
    TcpReplyText reply;
    QString monitor;  // dotted IPv4 of the monitor asked; empty while free
    int record = -1;  // where its record was last found in the list
    // The query waits for its connection to send "VQS_?", and for how many ticks.
    bool queryOwed = false;
    int connectingTicks = 0;
};

// Where the report query stands between ticks. The cursor is an index into the monitor list
// where the next monitor to ask is looked for; it wraps to 0 at the first empty slot and is not
// reset when the list changes.
struct NetworkPoll {
    NetworkPoll();
    NetworkPoll(const NetworkPoll&) = delete;
    NetworkPoll& operator=(const NetworkPoll&) = delete;

    int cursor = 0;
    std::array<PollQuery, kPollQueries> queries;
};

struct MonitorLink;

// One step of the query: every query under way goes on, then free places take the next monitors
// not yet asked from the cursor on. Connecting never makes the tick wait: a query goes out on
// the first tick that finds its connection made, and the 30 ticks count from there. A monitor
// whose connect fails (refused, unreachable, or unanswered for 30 ticks) stays at 0 and is asked
// again when the cursor comes round, after the monitors behind it; one whose connection drops
// after the query waits out its 30 ticks with what it sent. True when a polled record's
// serial/ID or name changed, so the device grid should show it.
bool networkPollStep(NetworkPoll& poll, MonitorList& monitors, const PatchCatalogue& targets);
bool networkPollStep(MonitorLink& link, MonitorList& monitors, const PatchCatalogue& targets);

// The record was just given a report sent to its monitor: a query of it still under way asked
// for the report the monitor held before, so it is dropped unread and the record counts as done.
void forgetPollReply(MonitorLink& link, MonitorList& monitors, int index);

// How far the query has got: the network monitors listed, and those whose report was read.
struct PollProgress {
    int read = 0;
    int listed = 0;
    friend bool operator==(const PollProgress&, const PollProgress&) = default;
};
PollProgress pollProgress(const MonitorList& monitors);

}  // namespace vqs
