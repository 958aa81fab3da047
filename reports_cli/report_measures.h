#pragma once
// The figures of one report that its history follows and its grading shows beside the texts:
// the white, the grey scale's measured gamma, and the DICOM steps against the GSDF. All of
// them come from the grading rules; nothing here judges a monitor by rules of its own.

#include "data/monitor_records.h"
#include "tables/patch_catalogue.h"

#include <QString>

#include <optional>
#include <vector>

namespace vqs {

// Grey19 - White: the white the report's relative luminances refer to.
inline constexpr int kReportWhiteSlot = 5;

struct WhiteReading {
    float luminance = 0.0f;  // cd/m²
    float up = 0.0f;
    float vp = 0.0f;
};

// None when the white patch was not measured.
std::optional<WhiteReading> reportWhite(const Tcaldaten& report);

// Distance of two chromaticities in the u', v' plane.
float uvDistance(const WhiteReading& a, const WhiteReading& b);

// The gamma of one grey step as the grey-scale gamma panel plots it (Grey18..Grey2 against
// Grey0 and Grey20), with the target the panel draws for it.
struct GreyGamma {
    int slot = 0;
    float measured = 0.0f;
    float target = 0.0f;
};
// The steps whose luminance was measured.
std::vector<GreyGamma> greyGammas(const Tcaldaten& report, const PatchCatalogue& targets);

// The mean of the measured step gammas; none when no step was measured.
std::optional<float> meanGamma(const std::vector<GreyGamma>& steps);

// A DICOM step between DICOM0 and DICOM20 against the GSDF target, as relative luminances in
// percent of the black-to-white range; the tolerance band is the target ±5 %.
struct DicomStep {
    int slot = 0;
    float measuredPercent = 0.0f;
    float targetPercent = 0.0f;
    float deviationPercent = 0.0f;  // of the target
    bool insideBand = false;
};
// Empty when the DICOM run was not measured (no DICOM20 luminance).
std::vector<DicomStep> dicomSteps(const Tcaldaten& report, const PatchCatalogue& targets);

}  // namespace vqs
