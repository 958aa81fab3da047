#pragma once
// Everything "grade" tells of one report: the window's two grading texts and the judgement of
// every patch behind them, from the same grading rules the window and the printed report use.

#include "charts/grading.h"
#include "data/monitor_records.h"
#include "reports_cli/report_measures.h"
#include "tables/patch_catalogue.h"

#include <QString>

#include <optional>
#include <vector>

namespace vqs {

struct GreyGrade {
    int slot = 0;
    QString grade;  // "1", "2", "3" or "--"
};

struct ColourGrade {
    int slot = 0;
    float du = 0.0f;          // measured less target, u'
    float dv = 0.0f;          // v'
    float dLuminance = 0.0f;  // 100 Y / Y(white) less the target Y; 0 without a white
    bool inside = false;
};

struct ReportGrades {
    GradingTexts texts;
    GradingFigures figures;
    std::vector<GreyGrade> greys;      // Grey20..Grey1, as the report's grade column
    std::vector<ColourGrade> colours;  // EBU1..EBU15
    QString targetGamma;               // the report's setting text
    bool dicomTarget = false;
    float powerTarget = 0.0f;  // the power-law gamma the setting stands for
    std::vector<GreyGamma> gammas;
    std::optional<float> meanGamma;
    std::vector<DicomStep> dicom;  // empty without a DICOM run
};

ReportGrades gradeOf(const Tcaldaten& report, const PatchCatalogue& targets);

}  // namespace vqs
