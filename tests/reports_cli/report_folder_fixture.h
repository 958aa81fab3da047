#pragma once
// A small report folder written by the test: three monitors (a baseline, an unchanged report
// and a drifted one; a report with an unreadable date; a damaged report), a file named like a
// report that is none, and a file that is no report by name. Every report is at its targets:
// greys at D65 on a 2.4 power curve over 500 cd/m², EBU colours on their targets, a DICOM run
// on the GSDF with DICOM10 10 % too bright.

#include "data/monitor_records.h"
#include "tables/patch_catalogue.h"

#include <QString>
#include <QTemporaryDir>

namespace vqs::test {

struct WhiteChange {
    float luminance = 100.0f;  // Y of Grey19 - White
    float du = 0.0f;           // its u', v' offset from D65
    float dv = 0.0f;
};

Tcaldaten reportAtTargets(const PatchCatalogue& targets, const QString& serial, const QString& name,
                          const QString& date, WhiteChange white);

struct ReportFolder {
    QTemporaryDir dir;
    PatchCatalogue targets = makePatchCatalogue();
    QString baseline, unchanged, drifted, otherBaseline, undated, damaged, notAReport;
    ReportFolder();
    QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace vqs::test
