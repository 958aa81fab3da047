/*
 * Builds report records whose measurements sit on their targets and writes a small folder of
 * report files for the command tests. reportAtTargets turns each target into XYZ through fromUv:
 * greys on a 2.4 power curve over a 500 cd/m² peak, EBU colours at their targets, and a DICOM run
 * on the GSDF target spanned by slots 61 and 41. The ReportFolder constructor saves the variants
 * through writeReportFile, then adds a truncated report and two files that are not reports. One
 * targets catalogue serves every write and every check.
 */
#include "tests/reports_cli/report_folder_fixture.h"

#include "charts/grading.h"
#include "data/report_file.h"

#include <QFile>

#include <cmath>

namespace vqs::test {
namespace {

constexpr float kD65u = 0.1978f;
constexpr float kD65v = 0.4683f;
constexpr float kPeak = 500.0f;

// Inverts u' = 4X / d and v' = 9Y / d with d = X + 15Y + 3Z: d follows from Y and v', X from u'
// and d, and Z from what remains of d; vp must not be zero.
XyzTriple fromUv(float Y, float up, float vp) {
    const float d = 9.0f * Y / vp;
    const float X = up * d / 4.0f;
    return {X, Y, (d - X - 15.0f * Y) / 3.0f};
}

// A slot whose red is 128 gives 500 × (128/255)^2.4 ≈ 95.6 cd/m².
float onCurve(const PatchCatalogue& targets, int slot) {
    return kPeak * std::pow(static_cast<float>(targets[slot].r) / 255.0f, 2.4f);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace

Tcaldaten reportAtTargets(const PatchCatalogue& targets, const QString& serial, const QString& name,
                          const QString& date, WhiteChange white) {
    Tcaldaten r;
    r.devsnid = serial;
    r.devname = name;
    r.repdate = date;
    r.repgamma = QStringLiteral("2.4");
    for (int slot = 1; slot <= 3; ++slot) r.xyz[slot] = fromUv(50.0f, 0.2f, 0.5f);
    for (int slot = kFirstGreySlot; slot < kLastGreySlot; ++slot)
        r.xyz[slot] = fromUv(onCurve(targets, slot), kD65u, kD65v);
    // Set after the grey loop, so slot 5 carries the requested luminance and u'v' offset whatever
    // the loop wrote there.
    r.xyz[5] = fromUv(white.luminance, kD65u + white.du, kD65v + white.dv);
    for (int slot = kFirstEbuSlot; slot <= kLastEbuSlot; ++slot)
        r.xyz[slot] = fromUv(targets[slot].targetY, targets[slot].targetA, targets[slot].targetB);
    // The peak and the 0.5 floor must be in place before gsdfTarget reads them, since every DICOM
    // target below is derived from them.
    r.xyz[41] = fromUv(kPeak, kD65u, kD65v);
    r.xyz[61] = fromUv(0.5f, kD65u, kD65v);
    const GsdfTarget gsdf = gsdfTarget(r, targets, 61, 41);
    for (int slot = 42; slot < 61; ++slot) {
        const float lt = static_cast<float>(gsdfTargetLuminance(gsdf, targets, slot));
        // DICOM10: 10 % above its relative target.
        const float l = slot == 51 ? 0.5f + 1.1f * (lt - 0.5f) : lt;
        r.xyz[slot] = fromUv(l, kD65u, kD65v);
    }
    return r;
}

ReportFolder::ReportFolder() {
    // Writes the record and returns the path the writer derives from it, so each field holds the
    // actual file name.
    const auto save = [this](const Tcaldaten& r) {
        writeReportFile(dir.path(), r, targets);
        return reportFilePath(dir.path(), r);
    };
    const QString a = QStringLiteral("SN100");
    const QString studio = QStringLiteral("Studio A");
    // Written out of date order: the history must sort them.
    drifted = save(
        reportAtTargets(targets, a, studio, QStringLiteral("10.07.2026"), {85.0f, 0.006f, 0.0f}));
    baseline = save(reportAtTargets(targets, a, studio, QStringLiteral("10.01.2026"), {}));
    unchanged = save(
        reportAtTargets(targets, a, studio, QStringLiteral("10.04.2026"), {96.0f, 0.0f, 0.002f}));
    otherBaseline =
        save(reportAtTargets(targets, QStringLiteral("SN200"), QStringLiteral("Grading B"),
                             QStringLiteral("2025-12-01"), {120.0f}));
    undated = save(reportAtTargets(targets, QStringLiteral("SN200"), QStringLiteral("Grading B"),
                                   QStringLiteral("someday"), {120.0f}));
    // Cut short as by a full disk: the grey scale ends at Grey10.
    const Tcaldaten whole = reportAtTargets(targets, QStringLiteral("SN300"), QStringLiteral("C"),
                                            QStringLiteral("01.01.2026"), {});
    // The file gets the name a complete write would give, but only the text before the first
    // VQS_GRY9 is stored.
    damaged = reportFilePath(dir.path(), whole);
    const QByteArray text = reportText(whole, targets);
    writeBytes(damaged, text.left(text.indexOf("VQS_GRY9")));
    notAReport = path(QStringLiteral("VQSREPORT_shopping.txt"));
    writeBytes(notAReport, "milk, bread\n");
    // Without a report's name this file is never listed, not even as refused.
    writeBytes(path(QStringLiteral("readme.txt")), "not looked at\n");
}

}  // namespace vqs::test
