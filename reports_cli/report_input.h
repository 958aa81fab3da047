#pragma once
// A report file named on the command line or found in a folder, read whole or refused with the
// reason: no file, no regular file, unreadable, too large, no report, or damaged.

#include "data/monitor_records.h"
#include "tables/patch_catalogue.h"

#include <QString>

#include <optional>

namespace vqs {

struct ReportLoad {
    std::optional<Tcaldaten> report;  // none when the file was refused
    QString reason;                   // why it was refused, in words for the log
};

// Reads the file as the window does, but refuses what the window would take silently: a file
// whose required keys are missing (cut short, say) or whose results are not numbers.
ReportLoad loadReport(const QString& path, const PatchCatalogue& targets);

}  // namespace vqs
