// "lumiquest history FOLDER [--serial SN] [--csv FILE] [--plot FILE.png]": every monitor of a
// report folder with its reports in date order and their drift from the first one.

#include "platform/atomic_file.h"
#include "reports_cli/command_options.h"
#include "reports_cli/history.h"
#include "reports_cli/history_plot.h"
#include "reports_cli/history_table.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLocale>

namespace vqs {
namespace {

const QString kCommand = QStringLiteral("history");

// Every option is declared as taking a value, so --csv with nothing after it fails in the parser
// instead of being read as a switch.
void addOptions(QCommandLineParser& parser) {
    for (const char* name :
         {"serial", "csv", "plot", "max-luminance-change", "max-white-shift", "date-format"})
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("VALUE")));
}

// The request, or a usage error's text.
std::optional<HistoryRequest> requestFrom(const QCommandLineParser& parser, QString* error) {
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        *error = folders.isEmpty() ? QStringLiteral("no report folder named")
                                   : QStringLiteral("one report folder only");
        return std::nullopt;
    }
    HistoryRequest request;
    request.folder = folders.front();
    request.serial = parser.value(QStringLiteral("serial"));
    // With an empty --date-format, dates are read by the default locale's short format and then
    // the common formats.
    request.dates = {parser.value(QStringLiteral("date-format")), QLocale()};
    // Each limit is replaced only when given, so otherwise the DriftLimits defaults of 10 % and
    // 0.005 stand; numberOption bounds these to 0..1000 and 0..1 and fills error when it fails.
    if (parser.isSet(QStringLiteral("max-luminance-change"))) {
        const auto v =
            numberOption(parser, QStringLiteral("max-luminance-change"), 0.0, 1000.0, error);
        if (!v) return std::nullopt;
        request.limits.luminancePercent = *v;
    }
    if (parser.isSet(QStringLiteral("max-white-shift"))) {
        const auto v = numberOption(parser, QStringLiteral("max-white-shift"), 0.0, 1.0, error);
        if (!v) return std::nullopt;
        request.limits.whiteShift = *v;
    }
    // A form such as --csv= is set but names no file; catching it here stops a later write to an
    // empty path.
    for (const char* name : {"csv", "plot"})
        if (parser.isSet(QString::fromLatin1(name)) &&
            parser.value(QString::fromLatin1(name)).isEmpty()) {
            *error = QStringLiteral("--%1 needs a file name").arg(QString::fromLatin1(name));
            return std::nullopt;
        }
    return request;
}

// Refused files are included too, so an output cannot replace any report in the folder, whether it
// loaded or not.
QStringList inputsOf(const FolderHistory& history) {
    QStringList inputs;
    for (const MonitorHistory& m : history.monitors)
        for (const HistoryReport& r : m.reports) inputs.append(r.path);
    for (const RefusedFile& f : history.refused) inputs.append(f.path);
    return inputs;
}

// Writes an output file unless it is one of the inputs; false when it was not written.
bool writeOutput(Console& console, const QString& path, const QByteArray& bytes,
                 const QStringList& inputs) {
    // The output path is checked against every input before anything is written, so a report file
    // is never replaced by the CSV or the picture.
    if (isOneOf(path, inputs)) {
        tellRefused(console, kCommand, path,
                    QStringLiteral("is one of the reports read; not replaced"));
        return false;
    }
    const FileWriteResult written = writeFileAtomically(path, bytes);
    if (!written.ok) {
        tellRefused(console, kCommand, path,
                    QStringLiteral("could not be written: ") + written.error);
        return false;
    }
    return true;
}

// The PNG is built in memory so that it goes through the same atomic write as the CSV.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

int runHistoryCommand(const QStringList& arguments, Console& console) {
    QCommandLineParser parser;
    addOptions(parser);
    // A returned status ends the command before any request is built.
    if (const auto status = parseCommandLine(parser, kCommand, arguments, console)) return *status;
    QString error;
    const std::optional<HistoryRequest> request = requestFrom(parser, &error);
    if (!request) return usageError(console, kCommand, error);

    const PatchCatalogue targets = makePatchCatalogue();
    const FolderHistory history = readHistory(*request, targets);
    // Only an unusable folder ends the command before the table; refused files are told and the
    // table is still printed for the reports that loaded.
    if (!history.folderError.isEmpty()) {
        tellRefused(console, kCommand, request->folder, history.folderError);
        return kInputsRefused;
    }
    // complete decides the exit status: it turns false on any refused file, an unmatched serial or
    // a failed output.
    bool complete = history.refused.empty();
    for (const RefusedFile& f : history.refused) tellRefused(console, kCommand, f.path, f.reason);
    // A serial that matched nothing makes the run incomplete, while a folder with no reports and
    // no serial filter does not.
    if (!request->serial.isEmpty() && history.monitors.empty()) {
        tellRefused(console, kCommand, request->folder,
                    QStringLiteral("no report of serial \"%1\"").arg(request->serial));
        complete = false;
    }
    writeHistoryTable(console.out, history, request->limits);

    const QStringList inputs = inputsOf(history);
    // &= always evaluates its right side, so the plot is still attempted after the CSV fails.
    if (parser.isSet(QStringLiteral("csv")))
        complete &=
            writeOutput(console, parser.value(QStringLiteral("csv")), historyCsv(history), inputs);
    if (parser.isSet(QStringLiteral("plot"))) {
        // The picture holds at most kMaxPlottedMonitors rows, so the monitors left out are
        // announced on the error stream.
        if (history.monitors.size() > static_cast<std::size_t>(kMaxPlottedMonitors))
            console.err << "lumiquest history: the plot shows the first " << kMaxPlottedMonitors
                        << " of " << history.monitors.size()
                        << " monitors; choose one with --serial\n";
        complete &= writeOutput(console, parser.value(QStringLiteral("plot")),
                                pngOf(drawHistoryPlot(history)), inputs);
    }
    return complete ? kAllInputsUsed : kInputsRefused;
}

}  // namespace vqs
