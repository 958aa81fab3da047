/*
 * Groups a folder's report files into one history per monitor. readHistory checks the folder,
 * loads each matching file, skips other serials when a serial is given, and groups the rest by
 * serial and name, turning each report into a HistoryReport with its date or file time, white,
 * mean grey gamma and grading. Each monitor's reports are then sorted by time, and driftOf
 * compares every one with the first, giving one Drift per report.
 */
#include "reports_cli/history.h"

#include "reports_cli/report_input.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace vqs {
namespace {

// When a report was taken: its date, or the file's time when the date cannot be read.
QDateTime orderTime(const HistoryReport& r) {
    // A dated report counts from midnight of its date, so an undated report whose file time falls
    // later that day sorts after it.
    return r.date ? QDateTime(*r.date, QTime(0, 0)) : r.fileTime;
}

bool earlier(const HistoryReport& a, const HistoryReport& b) {
    const QDateTime ta = orderTime(a);
    const QDateTime tb = orderTime(b);
    // std::sort is not stable, so equal times are ordered by path to keep the same baseline from
    // run to run.
    if (ta != tb) return ta < tb;
    return a.path < b.path;
}

HistoryReport historyReport(const QString& path, const Tcaldaten& report,
                            const PatchCatalogue& targets, const DateReading& dates) {
    HistoryReport r;
    r.path = path;
    r.report = report;
    r.date = readReportDate(report.repdate, dates);
    // The file time is read only as a fallback; a dated report keeps a default QDateTime that
    // orderTime never uses.
    if (!r.date) r.fileTime = QFileInfo(path).lastModified();
    r.white = reportWhite(report);
    r.gamma = meanGamma(greyGammas(report, targets));
    r.grading = gradeFigures(report, targets);
    return r;
}

using MonitorKey = std::pair<QString, QString>;

}  // namespace

QStringList Drift::flagNames() const {
    QStringList names;
    if (luminanceMoved) names.append(QStringLiteral("luminance"));
    if (whiteMoved) names.append(QStringLiteral("white"));
    if (gradeFell) names.append(QStringLiteral("grade"));
    return names;
}

Drift driftOf(const HistoryReport& baseline, const HistoryReport& report,
              const DriftLimits& limits) {
    Drift d;
    if (baseline.white && report.white) {
        // Example: a baseline of 100 cd/m² and 88 now give -12 %, and since the absolute value is
        // compared, this passes the default 10 % limit.
        d.luminancePercent = 100.0f * (report.white->luminance - baseline.white->luminance) /
                             baseline.white->luminance;
        d.whiteShift = uvDistance(*baseline.white, *report.white);
        d.luminanceMoved = std::fabs(*d.luminancePercent) > limits.luminancePercent;
        d.whiteMoved = *d.whiteShift > limits.whiteShift;
    } else if (baseline.white) {
        // The white was measured before and is missing now: nothing shows it is still there.
        d.luminanceMoved = true;
    }
    if (baseline.gamma && report.gamma) d.gamma = *report.gamma - *baseline.gamma;
    const GradingFigures& b = baseline.grading;
    const GradingFigures& n = report.grading;
    d.grade1 = n.grade1Percent - b.grade1Percent;
    d.grade2 = n.grade2Percent - b.grade2Percent;
    d.grade3 = n.grade3Percent - b.grade3Percent;
    d.coloursIn = n.coloursInPercent - b.coloursInPercent;
    // A fall is judged on the grade1, grade2, grade3 and coloursIn fields rather than on the
    // percentages subtracted above, and any single decrease sets the flag.
    d.gradeFell = n.grade1 < b.grade1 || n.grade2 < b.grade2 || n.grade3 < b.grade3 ||
                  n.coloursIn < b.coloursIn;
    return d;
}

FolderHistory readHistory(const HistoryRequest& request, const PatchCatalogue& targets) {
    FolderHistory history;
    const QDir dir(request.folder);
    const QFileInfo info(request.folder);
    if (!info.exists()) {
        history.folderError = QStringLiteral("no such folder");
        return history;
    }
    if (!info.isDir()) {
        history.folderError = QStringLiteral("is not a folder");
        return history;
    }
    if (!info.isReadable() || !info.isExecutable()) {
        history.folderError = QStringLiteral("the folder cannot be read (permission denied)");
        return history;
    }
    const QStringList names =
        dir.entryList({QStringLiteral("VQSREPORT_*.txt")}, QDir::Files | QDir::System, QDir::Name);
    // The map is keyed by serial and then name, so monitors come out in that order, and one serial
    // under two names gives two histories.
    std::map<MonitorKey, MonitorHistory> monitors;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const ReportLoad load = loadReport(path, targets);
        // A file that fails to load is refused even under a serial filter, since its serial is
        // unknown.
        if (!load.report) {
            history.refused.push_back({path, load.reason});
            continue;
        }
        if (!request.serial.isEmpty() && load.report->devsnid != request.serial) continue;
        MonitorHistory& m = monitors[{load.report->devsnid, load.report->devname}];
        m.serial = load.report->devsnid;
        m.name = load.report->devname;
        m.reports.push_back(historyReport(path, *load.report, targets, request.dates));
    }
    for (auto& [key, m] : monitors) {
        std::sort(m.reports.begin(), m.reports.end(), earlier);
        for (const HistoryReport& r : m.reports)
            m.drifts.push_back(driftOf(m.reports.front(), r, request.limits));
        history.monitors.push_back(std::move(m));
    }
    return history;
}

}  // namespace vqs
