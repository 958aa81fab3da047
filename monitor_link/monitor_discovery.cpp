/*
 * Sends the discovery request and turns the answers that have arrived into network monitor
 * records. receiveDiscoveryReplies takes datagrams without waiting, up to a bound, merges each one
 * unsorted through mergeAnswer and counts what each did; it sorts the list once at the end if
 * anything was added. receiveDiscoveryReply is the same intake limited to one datagram, folded
 * into a single MergeResult in which a full list outranks an addition and an addition outranks an
 * update.
 */
#include "monitor_link/monitor_discovery.h"

#include "monitor_link/datagrams.h"
#include "monitor_link/discovery_reply.h"

namespace vqs {

namespace {

// Merges one datagram; the batch gives the display positions once for all its answers.
MergeResult mergeAnswer(const ReceivedDatagram& datagram, MonitorList& monitors) {
    // A datagram from any other port is dropped before parsing.
    if (datagram.senderPort != kMonitorUdpPort) return MergeResult::None;
    const auto answer = parseDiscoveryReply(datagram.bytes);
    if (!answer) return MergeResult::None;
    return mergeNetworkMonitor(monitors, kSourceNetwork, datagram.senderAddress, answer->devsnid,
                               answer->devname, nullptr, MergeOrder::Unsorted);
}

}  // namespace

bool sendDiscoveryRequest(UdpEndpoint& endpoint, const QString& networkIp) {
    // The large buffer is asked for before the request goes out, so that a facility's burst of
    // answers waits there for the ticks.
    endpoint.requestReceiveBuffer(kDiscoveryReceiveBuffer);
    return endpoint.sendTo(networkIp, kMonitorUdpPort, kDiscoveryRequest);
}

MergeResult receiveDiscoveryReply(UdpEndpoint& endpoint, MonitorList& monitors) {
    const DiscoveryIntake intake = receiveDiscoveryReplies(endpoint, monitors, 1);
    if (intake.listFull) return MergeResult::ListFull;
    if (intake.added > 0) return MergeResult::Added;
    return intake.updated > 0 ? MergeResult::Updated : MergeResult::None;
}

DiscoveryIntake receiveDiscoveryReplies(UdpEndpoint& endpoint, MonitorList& monitors, int most) {
    endpoint.requestReceiveBuffer(kDiscoveryReceiveBuffer);
    DiscoveryIntake intake;
    // Every datagram taken counts against the bound, even one that is dropped, so ignored traffic
    // cannot stretch a tick.
    while (intake.datagrams < most) {
        const auto datagram = endpoint.receive(kDiscoveryReplyMaxBytes);
        if (!datagram) break;
        ++intake.datagrams;
        switch (mergeAnswer(*datagram, monitors)) {
            case MergeResult::Added:
                ++intake.added;
                break;
            case MergeResult::Updated:
                ++intake.updated;
                break;
            case MergeResult::ListFull:
                intake.listFull = true;
                break;
            case MergeResult::None:
                break;
        }
    }
    // Sorting once per batch instead of once per new monitor keeps a facility's first answers
    // within the tick.
    if (intake.added > 0) sortMonitors(monitors);
    return intake;
}

}  // namespace vqs
