#pragma once
// A facility's worth of network monitors, started by one call: monitor k (from 0) on loopback
// address 127.0.(1 + k / 250).(1 + k % 250), named "Facility %03d", serial "FAC-%04d", each with
// a report of its own (its date and its white differ from every other's). They answer a
// discovery request to 127.255.255.255 together, as the monitors of one network segment do.

#include "sim/virtual_network_monitor.h"

#include <QString>

#include <memory>
#include <vector>

namespace vqs::sim {

class VirtualFacility {
  public:
    // Raises the open-file limit as far as allowed (every monitor holds several sockets), then
    // starts the monitors; the reason of the first that would not start, else empty.
    QString start(int count);
    void stop();

    int size() const { return static_cast<int>(monitors_.size()); }
    VirtualNetworkMonitor& monitor(int k) { return *monitors_[k]; }
    const VirtualNetworkMonitor& monitor(int k) const { return *monitors_[k]; }

    static QString addressOf(int k);
    static QByteArray nameOf(int k);
    static QByteArray serialOf(int k);

    // Discovery answers the monitors sent, and report queries they answered, all together.
    long answersSent() const;
    long reportQueries() const;

  private:
    std::vector<std::unique_ptr<VirtualNetworkMonitor>> monitors_;
};

// Raises the soft limit of open files to the hard limit; the soft limit afterwards.
long raiseOpenFileLimit();

}  // namespace vqs::sim
