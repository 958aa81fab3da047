/*
 * Maps the texts a grid row shows back to the rows that show them now, by comparing each used
 * record's serial, name and source with the remembered ones.
 */
#include "data/device_rows.h"

#include <algorithm>

namespace vqs {

ShownMonitor shownMonitor(const Tdevices& record) {
    return {record.report.devsnid, record.report.devname, record.source};
}

std::vector<int> rowsShowing(const MonitorList& list, const std::vector<ShownMonitor>& shown) {
    std::vector<int> rows;
    if (shown.empty()) return rows;
    const int n = usedMonitorCount(list);
    for (int i = 0; i < n; ++i)
        if (std::find(shown.begin(), shown.end(), shownMonitor(list[i])) != shown.end())
            rows.push_back(list[i].position);
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace vqs
