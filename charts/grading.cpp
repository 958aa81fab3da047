/*
 * Converts measured XYZ values to CIE u'v' and grades them against tolerance ellipses, and
 * computes gamma and DICOM GSDF values for the grey-run panels. toUV feeds insideTolerance.
 * pointGrade and gradeFigures test points against the greyTolerance ellipses, all centred on its
 * first pair, and gradeReport turns gradeFigures into the two texts. For DICOM, gsdfTarget reads
 * the black and white JND indices once, then gsdfTargetLuminance interpolates each slot between
 * them. No state is kept beyond the constant tables.
 */
#include "charts/grading.h"

#include "colour/fixed_text.h"
#include "data/settings_store.h"
#include "tables/tolerance_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vqs {

namespace {

// DICOM PS3.14 section 7.1, equation 7-1: log10 L(j) as a rational function of ln j.
constexpr double kGsdfA = -1.3011877;
constexpr double kGsdfB = -2.5840191E-2;
constexpr double kGsdfC = 8.0242636E-2;
constexpr double kGsdfD = -1.0320229E-1;
constexpr double kGsdfE = 1.3646699E-1;
constexpr double kGsdfF = 2.8745620E-2;
constexpr double kGsdfG = -2.5468404E-2;
constexpr double kGsdfH = -3.1978977E-3;
constexpr double kGsdfK = 1.2992634E-4;
constexpr double kGsdfM = 1.3635334E-3;

// DICOM PS3.14 section 7.1, note 1: the inverse, j(L) as a polynomial of degree 8 in log10 L.
constexpr double kJndCoefficients[9] = {
    71.498068,     // A
    94.593053,     // B
    41.912053,     // C
    9.8247004,     // D
    0.28175407,    // E
    -1.1878455,    // F
    -0.18014349,   // G
    0.14710899,    // H
    -0.017046845,  // I
};

// The Y of the stored XYZ triple is the slot's luminance, used by every gamma and DICOM figure
// below.
float luminanceOf(const Tcaldaten& report, int slot) {
    return report.xyz[slot].Y;
}

}  // namespace

// Worked example: X=95.047, Y=100, Z=108.883 gives d=1921.696, so u'≈0.1978 and v'≈0.4683.
UvPoint toUV(float X, float Y, float Z) {
    const float d = X + 15.0f * Y + 3.0f * Z;
    if (d == 0.0f) return {};
    return {4.0f * X / d, 9.0f * Y / d};
}

// Uses normalised ellipse distance: (dx/a)² + (dy/b)² ≤ 1, with a and b the half sizes. For a
// 0.006 circle and an offset of (0.002, 0.002), rx=ry≈0.667, the sum is ≈0.889, so the point is
// inside.
bool insideTolerance(float cu, float cv, float width, float height, float pu, float pv) {
    const float dx = std::fabs(cu - pu);
    const float dy = std::fabs(cv - pv);
    const float a = width * 0.5f;
    const float b = height * 0.5f;
    const float rx = dx / a;
    const float ry = dy / b;
    return rx * rx + ry * ry <= 1.0f;
}

namespace {

bool insideGrade(const TolerancePair& size, float up, float vp) {
    // The first pair of greyTolerance is not a size but the ellipse centre in u'v'; pairs 1 to 3
    // give the sizes of grades 3, 2 and 1.
    const TolerancePair& centre = greyTolerance.pairs[0];
    return insideTolerance(centre.a, centre.b, size.a, size.b, up, vp);
}

QString percent(float value) {
    return fixedText(value, 3, 0) + QLatin1Char('%');
}

}  // namespace

QString pointGrade(float up, float vp) {
    // Later tests overwrite earlier ones, so a point inside several ellipses gets the last
    // matching grade; grade 1 outranks 2, and 2 outranks 3.
    QString grade = QStringLiteral("--");
    if (insideGrade(greyTolerance.pairs[1], up, vp)) grade = QStringLiteral("3");
    if (insideGrade(greyTolerance.pairs[2], up, vp)) grade = QStringLiteral("2");
    if (insideGrade(greyTolerance.pairs[3], up, vp)) grade = QStringLiteral("1");
    return grade;
}

GradingFigures gradeFigures(const Tcaldaten& report, const PatchCatalogue& targets) {
    // Grey1 and Grey0 are too dark to have a reliable chromaticity and are not graded.
    GradingFigures f;
    for (int slot = kFirstGreySlot; slot <= 22; ++slot) {
        const XyzTriple& v = report.xyz[slot];
        const UvPoint uv = toUV(v.X, v.Y, v.Z);
        ++f.greySlots;
        f.grade3 += insideGrade(greyTolerance.pairs[1], uv.up, uv.vp);
        f.grade2 += insideGrade(greyTolerance.pairs[2], uv.up, uv.vp);
        f.grade1 += insideGrade(greyTolerance.pairs[3], uv.up, uv.vp);
    }
    // s is one percent of the slot count, so dividing a count by s gives its share in percent. For
    // example, 3 of 4 slots gives 3 / 0.04 = 75.
    const float s = static_cast<float>(f.greySlots) * 0.01f;
    f.grade1Percent = static_cast<float>(f.grade1) / s;
    f.grade2Percent = static_cast<float>(f.grade2) / s;
    f.grade3Percent = static_cast<float>(f.grade3) / s;
    // Out counts the slots outside grade 3, the widest band, so Out and grade 3 always add up to
    // 100%.
    f.outPercent = static_cast<float>(f.greySlots - f.grade3) / s;

    for (int slot = kFirstEbuSlot; slot <= kLastEbuSlot; ++slot) {
        const XyzTriple& v = report.xyz[slot];
        const UvPoint uv = toUV(v.X, v.Y, v.Z);
        ++f.colours;
        // Each EBU colour is tested against its own catalogue target, using a fixed 0.006-wide
        // circle (radius 0.003 in u'v').
        f.coloursIn += insideTolerance(targets[slot].targetA, targets[slot].targetB, 0.006f, 0.006f,
                                       uv.up, uv.vp);
    }
    const float m = static_cast<float>(f.colours);
    f.coloursInPercent = static_cast<float>(f.coloursIn) / m * 100.0f;
    f.coloursOutPercent = static_cast<float>(f.colours - f.coloursIn) / m * 100.0f;
    return f;
}

GradingTexts gradeReport(const Tcaldaten& report, const PatchCatalogue& targets) {
    const GradingFigures f = gradeFigures(report, targets);
    GradingTexts texts;
    // The texts only format the figures; all counting happens in gradeFigures.
    texts.greyScale = QStringLiteral("Grade 1: ") + percent(f.grade1Percent) +
                      QStringLiteral("  2: ") + percent(f.grade2Percent) + QStringLiteral("  3: ") +
                      percent(f.grade3Percent) + QStringLiteral("  Out: ") + percent(f.outPercent);
    texts.colours = QStringLiteral("In: ") + percent(f.coloursInPercent) +
                    QStringLiteral("  Out: ") + percent(f.coloursOutPercent);
    return texts;
}

float effectiveTargetGamma(const QString& targetGamma) {
    const float g = targetGammaValue(targetGamma);
    // No number reads as 0; "nan" and "inf" are no usable gamma either.
    return std::isfinite(g) && g >= 1.0f ? g : 2.35f;
}

bool isDicomTarget(const QString& targetGamma) {
    return targetGamma == QLatin1String("DICOM");
}

int jndIndex(double luminance) {
    const double x = std::log10(luminance);
    double j = 0.0;
    // Evaluates the polynomial in x = log10 L. At 1 cd/m² x is 0, so j is the constant term
    // 71.498, which rounds to 71.
    for (int n = 0; n < 9; ++n) j += kJndCoefficients[n] * std::pow(x, n);
    // No luminance (or a negative reading) has no index; keep the conversion defined.
    if (!std::isfinite(j)) return 0;
    // Adding 0.5 and then casting rounds positive indices to the nearest whole index. The clamp
    // keeps the double-to-int conversion within int's range.
    return static_cast<int>(std::clamp(j + 0.5, -1.0e6, 1.0e6));
}

double gsdfLuminance(int jnd) {
    // Works in natural log of the index. At jnd 1, x is 0 and the result is 10^kGsdfA ≈ 0.050
    // cd/m².
    const double x = std::log(static_cast<double>(jnd));
    const double x2 = x * x;
    const double x3 = x2 * x;
    const double x4 = x3 * x;
    const double x5 = x4 * x;
    const double numerator = kGsdfA + kGsdfC * x + kGsdfE * x2 + kGsdfG * x3 + kGsdfM * x4;
    const double denominator =
        1.0 + kGsdfB * x + kGsdfD * x2 + kGsdfF * x3 + kGsdfH * x4 + kGsdfK * x5;
    return std::pow(10.0, numerator / denominator);
}

int displayLevel(const PatchCatalogue& targets, int slot) {
    return targets[slot].r;
}

float levelGamma(const PatchCatalogue& targets, int slot, float luminance, float blackLuminance,
                 float normLuminance) {
    const int level = displayLevel(targets, slot);
    // Both zero cases would put a zero inside a logarithm.
    if (normLuminance == 0.0f || luminance == 0.0f) return 1.0f;
    // At level 0 or 255 the level's logarithm is undefined or zero: no gamma can be read there.
    if (level <= 0 || level >= 255) return 1.0f;
    float d = luminance - blackLuminance;
    // Holding the difference at 1 or more keeps the logarithm finite when the reading is at or
    // below black.
    if (d < 1.0f) d = 1.0f;
    // gamma = ln(d / white) / ln(level / 255). For white 100, black 0.5, L 22.5 at level 128:
    // ln(0.22) / ln(0.502) ≈ -1.514 / -0.689 ≈ 2.20.
    const double gamma = std::log(d / normLuminance) / std::log(static_cast<float>(level) / 255.0f);
    return static_cast<float>(gamma);
}

float measuredGamma(const Tcaldaten& report, const PatchCatalogue& targets, int slot, int blackSlot,
                    int whiteSlot) {
    const float white = luminanceOf(report, whiteSlot);
    const float value = luminanceOf(report, slot);
    if (white == 0.0f || value == 0.0f) return 1.0f;
    return levelGamma(targets, slot, value, luminanceOf(report, blackSlot), white);
}

float measuredRelative(const Tcaldaten& report, int slot, int blackSlot, int whiteSlot) {
    const float black = luminanceOf(report, blackSlot);
    const float range = luminanceOf(report, whiteSlot) - black;
    if (range == 0.0f) return 0.0f;
    // Worked example: black 0.5, white 100.5 and a slot at 50.5 give 100 × 50 / 100 = 50%.
    return 100.0f * (luminanceOf(report, slot) - black) / range;
}

GsdfTarget gsdfTarget(const Tcaldaten& report, const PatchCatalogue& targets, int blackSlot,
                      int whiteSlot) {
    GsdfTarget target;
    target.blackLuminance = luminanceOf(report, blackSlot);
    // An unmeasured (zero) reading takes the same default as the struct, so jndIndex never sees a
    // zero luminance from here.
    if (target.blackLuminance == 0.0f) target.blackLuminance = 0.5f;
    target.whiteLuminance = luminanceOf(report, whiteSlot);
    if (target.whiteLuminance == 0.0f) target.whiteLuminance = 100.0f;
    target.blackJnd = jndIndex(target.blackLuminance);
    target.whiteJnd = jndIndex(target.whiteLuminance);
    // Display levels come from the catalogue, not the report, so they stay fixed while the
    // luminances change per report.
    target.blackLevel = displayLevel(targets, blackSlot);
    target.whiteLevel = displayLevel(targets, whiteSlot);
    return target;
}

double gsdfTargetLuminance(const GsdfTarget& target, const PatchCatalogue& targets, int slot) {
    // f is the slot's fraction of the way from the black level to the white level.
    const float f = static_cast<float>(displayLevel(targets, slot) - target.blackLevel) /
                    static_cast<float>(target.whiteLevel - target.blackLevel);
    // Interpolates linearly in JND space, not in luminance. For example, levels 0 to 255, slot
    // level 51 (f=0.2) and JNDs 100 to 600 give j=200.
    const float j = static_cast<float>(target.blackJnd) +
                    static_cast<float>(target.whiteJnd - target.blackJnd) * f;
    // The cast truncates j towards zero instead of rounding, as jndIndex does.
    return gsdfLuminance(static_cast<int>(j));
}

}  // namespace vqs
