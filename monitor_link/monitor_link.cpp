/*
 * Helpers that act on every channel of the MonitorLink: they set or clear one error handler on all
 * three kinds of TCP connection, say whether a save holds a channel, and look for new failures on
 * each connection.
 */
#include "monitor_link/monitor_link.h"

namespace vqs {

void setTcpErrorHandler(MonitorLink& link, const TcpErrorHandler& handler) {
    link.patternConnection.onError = handler;
    for (PollQuery& q : link.networkPoll.queries) q.connection.onError = handler;
    link.saveConnection.onError = handler;
}

bool serialLinkFree(const MonitorLink& link) {
    return isLinkOpen(link.linkPort) && !link.heldForSave.serialLink;
}

bool patternConnectionFree(const MonitorLink& link) {
    return !link.heldForSave.patternConnection;
}

void watchConnections(MonitorLink& link) {
    tellNewFailure(link.patternConnection);
    for (PollQuery& q : link.networkPoll.queries) tellNewFailure(q.connection);
    tellNewFailure(link.saveConnection);
}

void disconnectMonitors(MonitorLink& link) {
    // Clearing the handlers first keeps failures caused by the closing itself from being told.
    setTcpErrorHandler(link, nullptr);
    const auto close = [](MonitorConnection& c) {
        if (c.client.state() == TcpClient::State::Connected) disconnect(c);
    };
    close(link.patternConnection);
    close(link.saveConnection);
    for (PollQuery& q : link.networkPoll.queries) close(q.connection);
}

}  // namespace vqs
