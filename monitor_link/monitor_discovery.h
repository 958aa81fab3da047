#pragma once
// Monitor discovery: a request to every monitor at the network address, and their answers, into
// the monitor list as network monitors at the senders' addresses.

#include "data/monitor_records.h"
#include "platform/udp_endpoint.h"

#include <QString>

namespace vqs {

// The answers of a facility (hundreds of monitors) arrive together within milliseconds of the
// request; the endpoint's receive buffer holds them until the ticks take them.
inline constexpr int kDiscoveryReceiveBuffer = 2 * 1024 * 1024;
// Datagrams taken in one tick at most, so that a flood cannot stall the tick; what is left
// waits in the receive buffer for the next tick. 64 a tick list 500 monitors within a second
// and keep a tick's share of the merging under a millisecond.
inline constexpr int kDiscoveryRepliesPerTick = 64;

// Sends the 19 bytes of the request to networkIp:7001; a failure is ignored.
bool sendDiscoveryRequest(UdpEndpoint& endpoint, const QString& networkIp);

// Takes at most one datagram that has arrived, never waiting. An answer from port 7001 with a
// name and a serial identity adds or updates a network monitor (source: the sender's address).
// The device grid is refilled only for MergeResult::Added; None when nothing was merged.
MergeResult receiveDiscoveryReply(UdpEndpoint& endpoint, MonitorList& monitors);

// What one tick's answers did to the list.
struct DiscoveryIntake {
    int datagrams = 0;      // taken from the endpoint
    int added = 0;          // new records
    int updated = 0;        // known monitors answering again
    bool listFull = false;  // an answer found no free record
};

// Takes every datagram that has arrived, up to `most`, never waiting, each as
// receiveDiscoveryReply does; the display positions are given once for the whole batch.
DiscoveryIntake receiveDiscoveryReplies(UdpEndpoint& endpoint, MonitorList& monitors,
                                        int most = kDiscoveryRepliesPerTick);

}  // namespace vqs
