// "lumiquest grade REPORT.txt… [--json]": the window's grading of each report, as text for a
// reader or as one JSON document for a script.

#include "reports_cli/command_options.h"
#include "reports_cli/report_grades.h"
#include "reports_cli/report_input.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vqs {
namespace {

const QString kCommand = QStringLiteral("grade");

// Rounds half away from zero at the given decimals; with 3 decimals, 2.41666 becomes 2416.66 after
// scaling, then 2417, then 2.417.
double rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QString signedText(double value, int decimals) {
    return (value >= 0.0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', decimals);
}

// leftJustified pads but does not truncate, so a name longer than the width pushes the rest of its
// row to the right.
QString cell(const QString& text, int width) {
    return text.leftJustified(width);
}

// A linear search over the gamma steps; it gives null when a grey patch has no gamma step, which
// leaves that row's gamma columns empty in text and null in JSON.
const GreyGamma* gammaAt(const ReportGrades& g, int slot) {
    for (const GreyGamma& step : g.gammas)
        if (step.slot == slot) return &step;
    return nullptr;
}

// For a DICOM run there is no single power-law value to show, so the word replaces the number.
QString targetText(const ReportGrades& g) {
    if (g.dicomTarget) return QStringLiteral("DICOM");
    return QString::number(g.powerTarget, 'f', 2);
}

// Writes one report as an aligned table whose column widths match the header lines written above
// each section; each slot indexes the catalogue to find the patch's name.
void writeText(QTextStream& out, const QString& path, const Tcaldaten& report,
               const ReportGrades& g, const PatchCatalogue& targets) {
    out << shown(path) << '\n';
    out << "  monitor:      " << report.devsnid << " \"" << report.devname << "\", report of "
        << report.repdate << ", target gamma " << report.repgamma << '\n';
    out << "  grey scale:   " << g.texts.greyScale << '\n';
    out << "  EBU colours:  " << g.texts.colours << '\n';
    out << "  gamma:        ";
    // meanGamma is empty when the report has no grey steps; the count printed is the number of
    // steps averaged.
    if (g.meanGamma)
        out << QString::number(*g.meanGamma, 'f', 2) << " measured (mean of " << g.gammas.size()
            << " steps) against " << targetText(g) << '\n';
    else
        out << "not measured (no grey steps)\n";
    out << "  grey patch               grade  gamma  target\n";
    for (const GreyGrade& grey : g.greys) {
        out << "    " << cell(targets[grey.slot].name, 22) << grey.grade.rightJustified(5);
        if (const GreyGamma* step = gammaAt(g, grey.slot))
            out << QString::number(step->measured, 'f', 2).rightJustified(7)
                << QString::number(step->target, 'f', 2).rightJustified(8);
        out << '\n';
    }
    out << "  EBU colour                        du'      dv'    dY%  tolerance\n";
    for (const ColourGrade& c : g.colours)
        out << "    " << cell(targets[c.slot].name, 27) << signedText(c.du, 5).rightJustified(9)
            << signedText(c.dv, 5).rightJustified(9)
            << signedText(c.dLuminance, 2).rightJustified(7) << "  " << (c.inside ? "In" : "Out")
            << '\n';
    // Without DICOM steps the section is one line and its table header is left out.
    if (g.dicom.empty()) {
        out << "  DICOM:        not measured\n";
        return;
    }
    out << "  DICOM step     measured  GSDF target  deviation\n";
    for (const DicomStep& d : g.dicom)
        out << "    " << cell(targets[d.slot].name, 10)
            << (QString::number(d.measuredPercent, 'f', 2) + QLatin1Char('%')).rightJustified(9)
            << (QString::number(d.targetPercent, 'f', 2) + QLatin1Char('%')).rightJustified(13)
            << (signedText(d.deviationPercent, 2) + QLatin1Char('%')).rightJustified(11) << "  "
            << (d.insideBand ? "In" : "Out") << '\n';
}

// The key and name of a catalogue patch, the base object each JSON patch entry adds its figures
// to.
QJsonObject patch(const PatchCatalogue& targets, int slot) {
    return {{QStringLiteral("key"), targets[slot].key},
            {QStringLiteral("name"), targets[slot].name}};
}

QJsonObject greyScaleJson(const ReportGrades& g, const PatchCatalogue& targets) {
    QJsonArray patches;
    for (const GreyGrade& grey : g.greys) {
        QJsonObject p = patch(targets, grey.slot);
        p[QStringLiteral("grade")] = grey.grade;
        const GreyGamma* step = gammaAt(g, grey.slot);
        // Null in JSON where the grey patch has no gamma step, rather than a zero that could be
        // mistaken for a measurement.
        p[QStringLiteral("gamma")] = step ? QJsonValue(rounded(step->measured, 3)) : QJsonValue();
        p[QStringLiteral("target_gamma")] =
            step ? QJsonValue(rounded(step->target, 3)) : QJsonValue();
        patches.append(p);
    }
    const GradingFigures& f = g.figures;
    // Percentages are rounded to two decimals and per-patch figures to three or five, matching the
    // precision the text output prints.
    return {{QStringLiteral("text"), g.texts.greyScale},
            {QStringLiteral("grade1_percent"), rounded(f.grade1Percent, 2)},
            {QStringLiteral("grade2_percent"), rounded(f.grade2Percent, 2)},
            {QStringLiteral("grade3_percent"), rounded(f.grade3Percent, 2)},
            {QStringLiteral("out_percent"), rounded(f.outPercent, 2)},
            {QStringLiteral("patches"), patches}};
}

QJsonObject coloursJson(const ReportGrades& g, const PatchCatalogue& targets) {
    QJsonArray patches;
    for (const ColourGrade& c : g.colours) {
        QJsonObject p = patch(targets, c.slot);
        p[QStringLiteral("du")] = rounded(c.du, 5);
        p[QStringLiteral("dv")] = rounded(c.dv, 5);
        p[QStringLiteral("dY_percent")] = rounded(c.dLuminance, 3);
        p[QStringLiteral("in")] = c.inside;
        patches.append(p);
    }
    return {{QStringLiteral("text"), g.texts.colours},
            {QStringLiteral("in_percent"), rounded(g.figures.coloursInPercent, 2)},
            {QStringLiteral("out_percent"), rounded(g.figures.coloursOutPercent, 2)},
            {QStringLiteral("patches"), patches}};
}

QJsonValue dicomJson(const ReportGrades& g, const PatchCatalogue& targets) {
    // Null rather than an empty object when there are no DICOM steps, so a script can test the key
    // directly.
    if (g.dicom.empty()) return QJsonValue();
    QJsonArray patches;
    for (const DicomStep& d : g.dicom) {
        QJsonObject p = patch(targets, d.slot);
        p[QStringLiteral("measured_percent")] = rounded(d.measuredPercent, 3);
        p[QStringLiteral("target_percent")] = rounded(d.targetPercent, 3);
        p[QStringLiteral("deviation_percent")] = rounded(d.deviationPercent, 3);
        p[QStringLiteral("inside_band")] = d.insideBand;
        patches.append(p);
    }
    return QJsonObject{{QStringLiteral("patches"), patches}};
}

QJsonObject reportJson(const QString& path, const Tcaldaten& report, const ReportGrades& g,
                       const PatchCatalogue& targets) {
    // target_value is null for a DICOM target and measured is null without grey steps; target
    // always carries the report's own gamma field.
    const QJsonObject gamma{
        {QStringLiteral("target"), report.repgamma},
        {QStringLiteral("dicom"), g.dicomTarget},
        {QStringLiteral("target_value"),
         g.dicomTarget ? QJsonValue() : QJsonValue(rounded(g.powerTarget, 3))},
        {QStringLiteral("measured"),
         g.meanGamma ? QJsonValue(rounded(*g.meanGamma, 3)) : QJsonValue()},
    };
    return {{QStringLiteral("file"), path},
            {QStringLiteral("serial"), report.devsnid},
            {QStringLiteral("name"), report.devname},
            {QStringLiteral("date"), report.repdate},
            {QStringLiteral("grey_scale"), greyScaleJson(g, targets)},
            {QStringLiteral("ebu_colours"), coloursJson(g, targets)},
            {QStringLiteral("gamma"), gamma},
            {QStringLiteral("dicom"), dicomJson(g, targets)}};
}

}  // namespace

// Loads and grades each named report in turn. It prints text per report as it goes, or collects
// JSON and prints one document at the end. A refused file is named on standard error and never
// stops the others.
int runGradeCommand(const QStringList& arguments, Console& console) {
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("json")));
    // A status here means help was printed or a usage error was told, and it becomes the exit
    // status.
    if (const auto status = parseCommandLine(parser, kCommand, arguments, console)) return *status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(console, kCommand, QStringLiteral("no report file named"));
    const bool json = parser.isSet(QStringLiteral("json"));
    // One catalogue is built and shared by every report for loading, grading and naming patches.
    const PatchCatalogue targets = makePatchCatalogue();
    QJsonArray reports;
    QJsonArray refused;
    // Separates consecutive text reports with a blank line, counting only reports actually
    // written.
    bool first = true;
    for (const QString& path : files) {
        const ReportLoad load = loadReport(path, targets);
        if (!load.report) {
            // Refused files go to standard error in both modes and, for JSON, into the "refused"
            // array as well.
            tellRefused(console, kCommand, path, load.reason);
            refused.append(QJsonObject{{QStringLiteral("file"), path},
                                       {QStringLiteral("reason"), load.reason}});
            continue;
        }
        const ReportGrades grades = gradeOf(*load.report, targets);
        if (json) {
            reports.append(reportJson(path, *load.report, grades, targets));
            continue;
        }
        if (!first) console.out << '\n';
        first = false;
        writeText(console.out, path, *load.report, grades, targets);
    }
    // Printed even when every file was refused, so a script always receives one document with both
    // arrays.
    if (json)
        console.out << QJsonDocument(QJsonObject{{QStringLiteral("reports"), reports},
                                                 {QStringLiteral("refused"), refused}})
                           .toJson(QJsonDocument::Indented);
    // 1 when any file was refused, even if others were graded.
    return refused.isEmpty() ? kAllInputsUsed : kInputsRefused;
}

}  // namespace vqs
