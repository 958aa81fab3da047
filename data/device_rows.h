#pragma once
// The device grid's rows by what they show. A refill of the grid, after monitors came or went,
// finds the rows the operator had selected by their texts, wherever the sort put them now.

#include "data/monitor_records.h"

#include <QString>

#include <vector>

namespace vqs {

// What a grid row shows: serial/ID, name and source.
struct ShownMonitor {
    QString devsnid;
    QString devname;
    QString source;
    friend bool operator==(const ShownMonitor&, const ShownMonitor&) = default;
};

ShownMonitor shownMonitor(const Tdevices& record);

// The grid rows (from 0, without the header) that show these monitors now, in row order; a
// monitor no longer listed has none.
std::vector<int> rowsShowing(const MonitorList& list, const std::vector<ShownMonitor>& shown);

}  // namespace vqs
