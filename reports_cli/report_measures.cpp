/*
 * Derives the numeric figures of one report. These are the white's luminance and u′v′, the
 * measured gamma of the grey steps with the target for each step, their mean, and the DICOM steps
 * as percent of their black-to-white range. Each function reads the report and catalogue on its
 * own, and gradeOf calls them in turn. A function returns none or an empty list when its white
 * reference has no positive luminance.
 */
#include "reports_cli/report_measures.h"

#include "charts/grading.h"

#include <cmath>

namespace vqs {
namespace {

// The slots and references of the gamma panels.
constexpr int kGreyBlack = 24;      // Grey0
constexpr int kGreyWhite = 4;       // Grey20
constexpr int kFirstGammaSlot = 6;  // Grey18
constexpr int kLastGammaSlot = 22;  // Grey2
constexpr int kDicomBlack = 61;     // DICOM0
constexpr int kDicomWhite = 41;     // DICOM20
constexpr float kDicomBand = 5.0f;

// Expresses the GSDF target as percent of the black-to-white range: black 0.5, white 200.5 and a
// target of 50.5 give 100 · 50 / 200 = 25. A zero range gives 0.
float relativeTarget(const GsdfTarget& gsdf, const PatchCatalogue& targets, int slot) {
    const double lt = gsdfTargetLuminance(gsdf, targets, slot);
    const double range = gsdf.whiteLuminance - gsdf.blackLuminance;
    return range == 0.0 ? 0.0f : static_cast<float>(100.0 * (lt - gsdf.blackLuminance) / range);
}

}  // namespace

std::optional<WhiteReading> reportWhite(const Tcaldaten& report) {
    const XyzTriple& w = report.xyz[kReportWhiteSlot];
    // Zero or negative luminance counts as not measured.
    if (w.Y <= 0.0f) return std::nullopt;
    const UvPoint uv = toUV(w.X, w.Y, w.Z);
    return WhiteReading{w.Y, uv.up, uv.vp};
}

float uvDistance(const WhiteReading& a, const WhiteReading& b) {
    return std::hypot(a.up - b.up, a.vp - b.vp);
}

std::vector<GreyGamma> greyGammas(const Tcaldaten& report, const PatchCatalogue& targets) {
    std::vector<GreyGamma> steps;
    if (report.xyz[kGreyWhite].Y <= 0.0f) return steps;
    const bool dicom = isDicomTarget(report.repgamma);
    const float power = effectiveTargetGamma(report.repgamma);
    const GsdfTarget gsdf = gsdfTarget(report, targets, kGreyBlack, kGreyWhite);
    for (int slot = kFirstGammaSlot; slot <= kLastGammaSlot; ++slot) {
        // Unmeasured steps are left out, so the mean counts only measured ones.
        if (report.xyz[slot].Y <= 0.0f) continue;
        GreyGamma step;
        step.slot = slot;
        step.measured = measuredGamma(report, targets, slot, kGreyBlack, kGreyWhite);
        // For a DICOM setting, each step's target is the gamma of its GSDF luminance between the
        // GSDF black and white. Otherwise every step shares the one power-law gamma.
        step.target = dicom
                          ? levelGamma(targets, slot,
                                       static_cast<float>(gsdfTargetLuminance(gsdf, targets, slot)),
                                       gsdf.blackLuminance, gsdf.whiteLuminance)
                          : power;
        steps.push_back(step);
    }
    return steps;
}

std::optional<float> meanGamma(const std::vector<GreyGamma>& steps) {
    if (steps.empty()) return std::nullopt;
    double sum = 0.0;
    for (const GreyGamma& step : steps) sum += step.measured;
    // The sum is taken in double: step gammas 2.1 and 2.3 give 2.2.
    return static_cast<float>(sum / static_cast<double>(steps.size()));
}

std::vector<DicomStep> dicomSteps(const Tcaldaten& report, const PatchCatalogue& targets) {
    std::vector<DicomStep> steps;
    if (report.xyz[kDicomWhite].Y <= 0.0f) return steps;
    const GsdfTarget gsdf = gsdfTarget(report, targets, kDicomBlack, kDicomWhite);
    // DICOM20 sits in the lower slot, so the steps are slots 42 to 60, with both ends excluded.
    for (int slot = kDicomWhite + 1; slot < kDicomBlack; ++slot) {
        DicomStep step;
        step.slot = slot;
        step.measuredPercent = measuredRelative(report, slot, kDicomBlack, kDicomWhite);
        step.targetPercent = relativeTarget(gsdf, targets, slot);
        // Without a positive target the deviation stays 0 and the step counts as outside the band.
        // Measured 26 against target 25 gives a deviation of 4 %, which lies inside ±5.
        if (step.targetPercent > 0.0f)
            step.deviationPercent =
                100.0f * (step.measuredPercent - step.targetPercent) / step.targetPercent;
        step.insideBand =
            step.targetPercent > 0.0f && std::fabs(step.deviationPercent) <= kDicomBand;
        steps.push_back(step);
    }
    return steps;
}

}  // namespace vqs
