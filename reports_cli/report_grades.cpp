/*
 * Builds everything the grade command shows for one report from the shared grading code. It takes
 * the grading texts and figures as they are, a point grade for each grey slot up to row 23, a
 * chromaticity and luminance deviation for each EBU slot, and the gamma and DICOM figures. All of
 * these come from the same report and catalogue, with no state kept between calls.
 */
#include "reports_cli/report_grades.h"

namespace vqs {
namespace {

constexpr int kLastGradedRow = 23;  // Grey1: the report's grade column ends there

UvPoint uvOf(const XyzTriple& v) {
    return toUV(v.X, v.Y, v.Z);
}

ColourGrade colourGrade(const Tcaldaten& report, const PatchCatalogue& targets, int slot) {
    const Ttarget& target = targets[slot];
    const UvPoint uv = uvOf(report.xyz[slot]);
    ColourGrade grade;
    grade.slot = slot;
    grade.du = uv.up - target.targetA;
    grade.dv = uv.vp - target.targetB;
    const float white = report.xyz[kReportWhiteSlot].Y;
    // Luminance is in percent of the white patch, less the target: Y 40 with white 200 and target
    // 18 gives 20 − 18 = 2. A zero white leaves 0 and avoids the division.
    if (white != 0.0f) grade.dLuminance = 100.0f * report.xyz[slot].Y / white - target.targetY;
    grade.inside = insideTolerance(target.targetA, target.targetB, 0.006f, 0.006f, uv.up, uv.vp);
    return grade;
}

}  // namespace

ReportGrades gradeOf(const Tcaldaten& report, const PatchCatalogue& targets) {
    ReportGrades g;
    g.texts = gradeReport(report, targets);
    g.figures = gradeFigures(report, targets);
    for (int slot = kFirstGreySlot; slot <= kLastGradedRow; ++slot) {
        const UvPoint uv = uvOf(report.xyz[slot]);
        g.greys.push_back({slot, pointGrade(uv.up, uv.vp)});
    }
    for (int slot = kFirstEbuSlot; slot <= kLastEbuSlot; ++slot)
        g.colours.push_back(colourGrade(report, targets, slot));
    g.targetGamma = report.repgamma;
    g.dicomTarget = isDicomTarget(report.repgamma);
    g.powerTarget = effectiveTargetGamma(report.repgamma);
    g.gammas = greyGammas(report, targets);
    g.meanGamma = meanGamma(g.gammas);
    g.dicom = dicomSteps(report, targets);
    return g;
}

}  // namespace vqs
