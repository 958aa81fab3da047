#include "monitor_link/monitor_discovery.h"

#include "monitor_link/datagrams.h"
#include "monitor_link/discovery_reply.h"

namespace vqs {

namespace {

// Merges one datagram; positions are left to the caller when `order` says so.
MergeResult mergeAnswer(const ReceivedDatagram& datagram, MonitorList& monitors, MergeOrder order) {
    if (datagram.senderPort != kMonitorUdpPort) return MergeResult::None;
    const auto answer = parseDiscoveryReply(datagram.bytes);
    if (!answer) return MergeResult::None;
    return mergeNetworkMonitor(monitors, kSourceNetwork, datagram.senderAddress, answer->devsnid,
                               answer->devname, nullptr, order);
}

}  // namespace

bool sendDiscoveryRequest(UdpEndpoint& endpoint, const QString& networkIp) {
    endpoint.requestReceiveBuffer(kDiscoveryReceiveBuffer);
    return endpoint.sendTo(networkIp, kMonitorUdpPort, kDiscoveryRequest);
}

MergeResult receiveDiscoveryReply(UdpEndpoint& endpoint, MonitorList& monitors) {
    endpoint.requestReceiveBuffer(kDiscoveryReceiveBuffer);
    const auto datagram = endpoint.receive(kDiscoveryReplyMaxBytes);
    if (!datagram) return MergeResult::None;
    return mergeAnswer(*datagram, monitors, MergeOrder::Sorted);
}

DiscoveryIntake receiveDiscoveryReplies(UdpEndpoint& endpoint, MonitorList& monitors, int most) {
    endpoint.requestReceiveBuffer(kDiscoveryReceiveBuffer);
    DiscoveryIntake intake;
    while (intake.datagrams < most) {
        const auto datagram = endpoint.receive(kDiscoveryReplyMaxBytes);
        if (!datagram) break;
        ++intake.datagrams;
        switch (mergeAnswer(*datagram, monitors, MergeOrder::Unsorted)) {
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
