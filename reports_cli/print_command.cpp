// "lumiquest print REPORT.txt… [--out DIR]": the six-page PDF of each report, the document the
// window's "Print" fills for a report chosen in its device grid and its "Export PDF" writes:
// the same filling, name and document information, without a display.

#include "report/pdf_export.h"
#include "report/report_filling.h"
#include "report/report_renderer.h"
#include "reports_cli/command_options.h"
#include "reports_cli/report_input.h"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace vqs {
namespace {

const QString kCommand = QStringLiteral("print");

// The window prints a report chosen in its grid with the report's identity in its fields, the
// report's target gamma as the setting, and the charts in u', v' unless switched to x, y; the
// live reading plays no part in the report's curves.
ReportDocument documentOf(const Tcaldaten& report, const PatchCatalogue& targets) {
    const Tprobevals noReading;
    const ReportInputs inputs{report,         targets,         noReading, report.devsnid,
                              report.devname, report.repgamma, false};
    return fillReport(inputs);
}

// Where the PDF goes: the given folder, or the report's own folder, as the window proposes
// its report folder.
QString outputFolder(const QString& reportPath, const QString& outDir) {
    return outDir.isEmpty() ? QFileInfo(reportPath).absolutePath() : outDir;
}

std::optional<QString> unusableFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists()) return QStringLiteral("the output folder does not exist");
    if (!info.isDir()) return QStringLiteral("the output folder is not a folder");
    if (!info.isWritable()) return QStringLiteral("the output folder cannot be written");
    return std::nullopt;
}

}  // namespace

int runPrintCommand(const QStringList& arguments, Console& console) {
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("DIR")));
    if (const auto status = parseCommandLine(parser, kCommand, arguments, console)) return *status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(console, kCommand, QStringLiteral("no report file named"));
    const QString outDir = parser.value(QStringLiteral("out"));
    if (parser.isSet(QStringLiteral("out")) && outDir.isEmpty())
        return usageError(console, kCommand, QStringLiteral("--out needs a folder"));

    const PatchCatalogue targets = makePatchCatalogue();
    std::set<QString> written;
    int refused = 0;
    for (const QString& path : files) {
        const auto refuse = [&](const QString& reason) {
            tellRefused(console, kCommand, path, reason);
            ++refused;
        };
        const ReportLoad load = loadReport(path, targets);
        if (!load.report) {
            refuse(load.reason);
            continue;
        }
        const QString folder = outputFolder(path, outDir);
        if (const auto why = unusableFolder(folder)) {
            refuse(*why + QStringLiteral(": ") + shown(folder));
            continue;
        }
        const ReportDocument document = documentOf(*load.report, targets);
        const QString pdf = QDir(folder).absoluteFilePath(document.title);
        if (isOneOf(pdf, files)) {
            refuse(QStringLiteral("its PDF %1 would replace an input").arg(shown(pdf)));
            continue;
        }
        if (!written.insert(pdf).second) {
            refuse(QStringLiteral("its PDF %1 was already written for another report of this "
                                  "monitor and date")
                       .arg(shown(pdf)));
            continue;
        }
        QString problem;
        if (!prepareReport(document, &problem)) {
            refuse(QStringLiteral("the report cannot be laid out: ") + problem);
            continue;
        }
        const PdfExportResult result = exportReportPdf(document, pdf);
        if (!result.ok) {
            refuse(QStringLiteral("%1 could not be written: %2").arg(shown(pdf), result.error));
            continue;
        }
        console.out << shown(pdf) << '\n';
    }
    return refused == 0 ? kAllInputsUsed : kInputsRefused;
}

}  // namespace vqs
