#pragma once
// A monitor's history from the report folder: its reports in date order, each with its white,
// gamma and grading, and the change of each against the monitor's first report (the baseline).
// A report drifted when its white luminance moved more than a share, its white point moved
// more than a distance in u', v', or a grading percentage fell.

#include "charts/grading.h"
#include "data/monitor_records.h"
#include "reports_cli/report_dates.h"
#include "reports_cli/report_measures.h"
#include "tables/patch_catalogue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vqs {

struct DriftLimits {
    double luminancePercent = 10.0;
    double whiteShift = 0.005;  // Δu'v'
};

struct HistoryReport {
    QString path;
    Tcaldaten report;
    std::optional<QDate> date;  // none when the report's date cannot be read
    QDateTime fileTime;         // the order of a report without a date
    std::optional<WhiteReading> white;
    std::optional<float> gamma;
    GradingFigures grading;
};

struct Drift {
    std::optional<float> luminancePercent;  // against the baseline; none without both whites
    std::optional<float> whiteShift;        // Δu'v' from the baseline's white point
    std::optional<float> gamma;
    float grade1 = 0.0f;  // percentage points
    float grade2 = 0.0f;
    float grade3 = 0.0f;
    float coloursIn = 0.0f;
    bool luminanceMoved = false;
    bool whiteMoved = false;
    bool gradeFell = false;
    bool flagged() const { return luminanceMoved || whiteMoved || gradeFell; }
    QStringList flagNames() const;
};

struct MonitorHistory {
    QString serial;
    QString name;
    std::vector<HistoryReport> reports;  // date order; the first is the baseline
    std::vector<Drift> drifts;           // one per report
};

struct RefusedFile {
    QString path;
    QString reason;
};

struct FolderHistory {
    std::vector<MonitorHistory> monitors;  // by serial, then name
    std::vector<RefusedFile> refused;
    QString folderError;  // the folder itself could not be read
};

struct HistoryRequest {
    QString folder;
    QString serial;  // only this monitor's reports when not empty
    DriftLimits limits;
    DateReading dates;
};

// Reads every "VQSREPORT_*.txt" of the folder; other files are not looked at.
FolderHistory readHistory(const HistoryRequest& request, const PatchCatalogue& targets);

Drift driftOf(const HistoryReport& baseline, const HistoryReport& report,
              const DriftLimits& limits);

}  // namespace vqs
