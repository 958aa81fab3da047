// The report commands on a small report folder: the history's numbers against values worked
// out by hand from the fixture, its table, CSV and plot; the grading as text and as JSON
// checked against its schema; the PDFs' texts, pages and document information; and the dates.

#include "data/report_file.h"
#include "report/pdf_export.h"
#include "report/report_filling.h"
#include "reports_cli/command_line.h"
#include "reports_cli/history.h"
#include "reports_cli/history_table.h"
#include "reports_cli/report_dates.h"
#include "tests/reports_cli/report_folder_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vqs {
namespace {

using test::ReportFolder;

// The same three results as a child process gives, but collected in-process from the two string
// streams.
struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the command in this process with a Console over two in-memory streams, so the tests see the
// exact texts and the status without starting the built program.
CommandRun runCommand(const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    Console console{outStream, errStream};
    CommandRun run;
    run.status = runReportCommand(arguments, console);
    run.out = out;
    run.err = err;
    return run;
}

// Standard output of a poppler tool, or "<failed>" after a non-zero exit, a start failure or a
// minute without finishing; a comparison against fixed text then fails instead of hanging the
// test.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// An empty format with the C locale reads both "10.01.2026" and "2025-12-01", as the dates test
// shows; an empty serial gives every monitor.
FolderHistory historyOf(const ReportFolder& folder, const QString& serial = QString()) {
    HistoryRequest request;
    request.folder = folder.dir.path();
    request.serial = serial;
    request.dates = {QString(), QLocale::c()};
    return readHistory(request, folder.targets);
}

// ---- history -------------------------------------------------------------------------------

TEST(History, MonitorsInOrderWithTheirReportsByDateAndTheRefusedFilesNamed) {
    const ReportFolder folder;
    const FolderHistory h = historyOf(folder);
    // Two monitors, not three: SN300's only report is the damaged one, and it ends up among the
    // refused files.
    ASSERT_EQ(h.monitors.size(), 2u);
    EXPECT_EQ(h.monitors[0].serial, QStringLiteral("SN100"));
    EXPECT_EQ(h.monitors[1].serial, QStringLiteral("SN200"));
    const auto& a = h.monitors[0].reports;
    ASSERT_EQ(a.size(), 3u);
    // The reports come out in date order although the fixture writes the drifted one first.
    EXPECT_EQ(a[0].path, folder.baseline);
    EXPECT_EQ(a[1].path, folder.unchanged);
    EXPECT_EQ(a[2].path, folder.drifted);
    // The undated report follows its monitor's baseline of 2025 by its file time (now).
    const auto& b = h.monitors[1].reports;
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].date, QDate(2025, 12, 1));
    EXPECT_FALSE(b[1].date.has_value());
    // Exactly two are refused, the truncated SN300 report and the shopping list; readme.txt does
    // not carry a report's name and is not listed at all.
    ASSERT_EQ(h.refused.size(), 2u);
    QStringList refused;
    for (const RefusedFile& f : h.refused)
        refused << QFileInfo(f.path).fileName() + ": " + f.reason;
    // The reason lists the missing keys from VQS_GRY9 downward, the first ones the truncation
    // removed.
    EXPECT_TRUE(
        refused.filter(QStringLiteral("SN300"))
            .value(0)
            .contains(QStringLiteral("damaged report: VQS_GRY9, VQS_GRY8, VQS_GRY7, VQS_GRY6 and")))
        << refused.join('\n').toStdString();
    EXPECT_TRUE(refused.filter(QStringLiteral("shopping"))
                    .value(0)
                    .contains(QStringLiteral("is no report file")));
}

TEST(History, ChangesAgainstTheBaselineAndFlagsAsWorkedOutByHand) {
    const ReportFolder folder;
    const MonitorHistory m = historyOf(folder).monitors.at(0);
    struct Expected {
        float luminance, luminanceChange, whiteShift;
        float grade1;
        QStringList flags;
    };
    // Grey19 moved 0.002 in v' stays inside grade 1 ((0.002 / 0.0021111)² < 1); moved 0.006
    // in u' it leaves grade 3: 18 of 19 grey steps, 94.74 %.
    const Expected expected[] = {
        {100.0f, 0.0f, 0.0f, 100.0f, {}},
        {96.0f, -4.0f, 0.002f, 100.0f, {}},
        {85.0f,
         -15.0f,
         0.006f,
         1800.0f / 19.0f,
         {QStringLiteral("luminance"), QStringLiteral("white"), QStringLiteral("grade")}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HistoryReport& r = m.reports[i];
        // drifts[i] lines up with reports[i], and the baseline's own drift is zero in every value.
        const Drift& d = m.drifts[i];
        ASSERT_TRUE(r.white && d.luminancePercent && d.whiteShift && r.gamma);
        EXPECT_NEAR(r.white->luminance, expected[i].luminance, 0.001);
        // Percent change against the baseline's 100: (96 - 100) / 100 gives -4 and (85 - 100) /
        // 100 gives -15.
        EXPECT_NEAR(*d.luminancePercent, expected[i].luminanceChange, 0.01);
        // The u'v' distance from the baseline white: 0.002 in v' for the unchanged report and
        // 0.006 in u' for the drifted one.
        EXPECT_NEAR(*d.whiteShift, expected[i].whiteShift, 1e-4);
        // The fixture puts every grey on a 2.4 power curve, so each report measures 2.4 and its
        // gamma change is 0.
        EXPECT_NEAR(*r.gamma, 2.4, 0.002);
        EXPECT_NEAR(*d.gamma, 0.0, 0.002);
        EXPECT_NEAR(r.grading.grade1Percent, expected[i].grade1, 0.01);
        EXPECT_NEAR(r.grading.coloursInPercent, 100.0, 0.01);
        // With the default limits only the drifted report is flagged; the unchanged one's -4 % and
        // 0.002 stay inside them.
        EXPECT_EQ(d.flagNames(), expected[i].flags);
    }
}

TEST(History, LimitsAreOptionsAndAMissingWhiteCountsAsMoved) {
    const ReportFolder folder;
    HistoryRequest request;
    request.folder = folder.dir.path();
    // With these tighter limits, the unchanged report's 4 % loss and 0.002 shift both count as
    // flags.
    request.limits = {3.0, 0.001};
    const MonitorHistory m = readHistory(request, folder.targets).monitors.at(0);
    EXPECT_EQ(m.drifts[1].flagNames(),
              (QStringList{QStringLiteral("luminance"), QStringLiteral("white")}));

    HistoryReport before, after;
    // Only before has a white, and a white that is missing on one side counts as moved luminance.
    before.white = WhiteReading{100.0f, 0.1978f, 0.4683f};
    EXPECT_TRUE(driftOf(before, after, {}).luminanceMoved);
    // Two reports that both lack a white show no drift at all.
    EXPECT_FALSE(driftOf(after, after, {}).flagged());
}

TEST(History, TableCsvAndPlotOfTheFolder) {
    const ReportFolder folder;
    const QString csvPath = folder.path(QStringLiteral("history.csv"));
    const QString plotPath = folder.path(QStringLiteral("history.png"));
    const CommandRun run =
        runCommand({QStringLiteral("history"), folder.dir.path(), QStringLiteral("--csv"), csvPath,
                    QStringLiteral("--plot"), plotPath});
    EXPECT_EQ(run.status, kInputsRefused);  // the damaged file and the non-report
    EXPECT_TRUE(run.out.contains(QStringLiteral("SN100  \"Studio A\"  3 reports")));
    // The drifted row: ISO date, white 85.00, -15.0 %, u' 0.2038 = 0.1978 + 0.006, v' unchanged at
    // 0.4683 and a shift of 0.0060.
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral(
        "2026-07-10 +85\\.00 +-15\\.0% +0\\.2038 +0\\.4683 +0\\.0060 .* luminance,white,grade"))))
        << run.out.toStdString();
    // An unreadable date is a note on standard output, not a refusal; the report is still listed,
    // undated.
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("note: VQSREPORT_SN200_Grading B_someday.txt: date "
                                        "\"someday\" cannot be read")));
    // Only the drifted SN100 report is flagged across both monitors.
    EXPECT_TRUE(run.out.contains(QStringLiteral("2 monitors, 1 reports flagged")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("VQSREPORT_shopping.txt: is no report file")));

    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 7);  // head, five reports, the empty rest after the last line end
    EXPECT_EQ(QString::fromUtf8(lines[0].trimmed()), historyCsvColumns().join(','));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(lines[i].trimmed().split(',').size(), historyCsvColumns().size()) << i;
    // lines[3] is SN100's third row, the drifted report, because SN100's rows come first and in
    // date order.
    const QList<QByteArray> drifted = lines[3].trimmed().split(',');
    const QStringList columns = historyCsvColumns();
    EXPECT_EQ(drifted[columns.indexOf("date_iso")], "2026-07-10");
    EXPECT_EQ(drifted[columns.indexOf("white_change_percent")], "-15.00");
    // 1800 / 19 - 100 = 94.74 - 100, rounded to two places.
    EXPECT_EQ(drifted[columns.indexOf("grade1_change")], "-5.26");
    EXPECT_EQ(drifted[columns.indexOf("flags")], "luminance white grade");

    const QImage plot(plotPath);
    // The width is fixed, while the height is only bounded from below.
    EXPECT_EQ(plot.width(), 720);
    EXPECT_GT(plot.height(), 2 * 200);
}

TEST(History, CsvCellsAreQuotedAndNeverRunAsFormulas) {
    const ReportFolder folder;
    // A new monitor whose serial starts with "=" and whose name holds a comma and quotes.
    writeReportFile(
        folder.dir.path(),
        test::reportAtTargets(folder.targets, QStringLiteral("=1+1"),
                              QStringLiteral("Desk, \"left\""), QStringLiteral("01.02.2026"), {}),
        folder.targets);
    const QByteArray csv = historyCsv(historyOf(folder, QStringLiteral("=1+1")));
    // Rows end in CRLF, the serial gets a leading apostrophe so that a spreadsheet shows it as
    // text, and quotes inside a quoted cell are doubled.
    EXPECT_TRUE(csv.contains("\r\n\"'=1+1\",\"Desk, \"\"left\"\"\","));
}

TEST(History, OutputsNeverReplaceAnInput) {
    const ReportFolder folder;
    QFile original(folder.baseline);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    // Each output option aimed at the baseline must be refused and leave the baseline's bytes
    // exactly as they were.
    for (const char* option : {"--csv", "--plot"}) {
        const CommandRun run = runCommand({QStringLiteral("history"), folder.dir.path(),
                                           QString::fromLatin1(option), folder.baseline});
        EXPECT_EQ(run.status, kInputsRefused);
        EXPECT_TRUE(run.err.contains(QStringLiteral("is one of the reports read; not replaced")));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), before);
        original.close();
    }
}

// ---- grade ---------------------------------------------------------------------------------

// The JSON's schema: every field with its type; patches are checked in their first entry.
enum class Kind { String, Number, Bool, Array, Object, NumberOrNull, ObjectOrNull };
// One schema check: where to look in a report object and which JSON kind must be found there.
struct Field {
    const char* path;  // members separated by '/'; "[0]" takes an array's first entry
    Kind kind;
};

// Walks the path one part at a time, e.g. "grey_scale/patches/[0]/key" takes grey_scale, then
// patches, then its first entry, then key. A missing member or an empty array gives an undefined
// value, and every later step stays undefined, so hasKind fails that field.
QJsonValue at(QJsonValue value, const QString& path) {
    for (const QString& part : path.split('/')) {
        if (part == QLatin1String("[0]"))
            value = value.toArray().at(0);
        else
            value = value.toObject().value(part);
    }
    return value;
}

// isDouble holds for every JSON number, whole ones such as 20 included.
bool hasKind(const QJsonValue& v, Kind kind) {
    switch (kind) {
        case Kind::String:
            return v.isString();
        case Kind::Number:
            return v.isDouble();
        case Kind::Bool:
            return v.isBool();
        case Kind::Array:
            return v.isArray();
        case Kind::Object:
            return v.isObject();
        case Kind::NumberOrNull:
            return v.isDouble() || v.isNull();
        case Kind::ObjectOrNull:
            return v.isObject() || v.isNull();
    }
    // Reached only for a value outside the enum.
    return false;
}

// The dicom fields are looked up even when dicom itself is null; they then come out undefined and
// fail, so the report under test must carry a DICOM run.
const Field kReportSchema[] = {
    {"file", Kind::String},
    {"serial", Kind::String},
    {"name", Kind::String},
    {"date", Kind::String},
    {"grey_scale/text", Kind::String},
    {"grey_scale/grade1_percent", Kind::Number},
    {"grey_scale/grade2_percent", Kind::Number},
    {"grey_scale/grade3_percent", Kind::Number},
    {"grey_scale/out_percent", Kind::Number},
    {"grey_scale/patches", Kind::Array},
    {"grey_scale/patches/[0]/key", Kind::String},
    {"grey_scale/patches/[0]/name", Kind::String},
    {"grey_scale/patches/[0]/grade", Kind::String},
    {"grey_scale/patches/[0]/gamma", Kind::NumberOrNull},
    {"grey_scale/patches/[0]/target_gamma", Kind::NumberOrNull},
    {"ebu_colours/text", Kind::String},
    {"ebu_colours/in_percent", Kind::Number},
    {"ebu_colours/out_percent", Kind::Number},
    {"ebu_colours/patches/[0]/key", Kind::String},
    {"ebu_colours/patches/[0]/du", Kind::Number},
    {"ebu_colours/patches/[0]/dv", Kind::Number},
    {"ebu_colours/patches/[0]/dY_percent", Kind::Number},
    {"ebu_colours/patches/[0]/in", Kind::Bool},
    {"gamma/target", Kind::String},
    {"gamma/dicom", Kind::Bool},
    {"gamma/target_value", Kind::NumberOrNull},
    {"gamma/measured", Kind::NumberOrNull},
    {"dicom", Kind::ObjectOrNull},
    {"dicom/patches/[0]/key", Kind::String},
    {"dicom/patches/[0]/measured_percent", Kind::Number},
    {"dicom/patches/[0]/target_percent", Kind::Number},
    {"dicom/patches/[0]/deviation_percent", Kind::Number},
    {"dicom/patches/[0]/inside_band", Kind::Bool},
};

TEST(Grade, JsonFollowsItsSchemaWithTheNumbersOfTheFixture) {
    const ReportFolder folder;
    const CommandRun run = runCommand(
        {QStringLiteral("grade"), QStringLiteral("--json"), folder.drifted, folder.notAReport});
    EXPECT_EQ(run.status, kInputsRefused);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    const QJsonArray reports = doc.object().value("reports").toArray();
    const QJsonArray refused = doc.object().value("refused").toArray();
    ASSERT_EQ(reports.size(), 1);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].toObject().value("file").toString(), folder.notAReport);
    EXPECT_TRUE(refused[0].toObject().value("reason").isString());
    const QJsonObject r = reports[0].toObject();
    for (const Field& f : kReportSchema)
        EXPECT_TRUE(hasKind(at(r, QString::fromLatin1(f.path)), f.kind)) << f.path;

    EXPECT_EQ(at(r, "grey_scale/text").toString(),
              QStringLiteral("Grade 1: 95%  2: 95%  3: 95%  Out: 5%"));
    // 18 of 19 grey steps in grade 1 is 94.74 %, which the text rounds to 95 %.
    EXPECT_NEAR(at(r, "grey_scale/grade1_percent").toDouble(), 94.74, 0.005);
    const QJsonArray greys = at(r, "grey_scale/patches").toArray();
    ASSERT_EQ(greys.size(), 20);  // Grey20..Grey1, as the printed grade column
    EXPECT_EQ(greys[1].toObject().value("grade").toString(), QStringLiteral("--"));  // the white
    EXPECT_EQ(greys[2].toObject().value("grade").toString(), QStringLiteral("1"));
    EXPECT_NEAR(greys[2].toObject().value("gamma").toDouble(), 2.4, 0.002);
    EXPECT_TRUE(greys[0].toObject().value("gamma").isNull());  // Grey20 is the reference
    EXPECT_EQ(at(r, "ebu_colours/text").toString(), QStringLiteral("In: 100%  Out: 0%"));
    EXPECT_EQ(at(r, "ebu_colours/patches").toArray().size(), 15);
    EXPECT_NEAR(at(r, "gamma/measured").toDouble(), 2.4, 0.002);
    // An exact comparison: the target value must be exactly 2.4, as read from the report's gamma
    // text.
    EXPECT_EQ(at(r, "gamma/target_value").toDouble(), 2.4);
    // DICOM19..DICOM1: on the GSDF but DICOM10, 10 % too bright.
    const QJsonArray dicom = at(r, "dicom/patches").toArray();
    ASSERT_EQ(dicom.size(), 19);
    for (const QJsonValue& step : dicom) {
        const QJsonObject s = step.toObject();
        // VQS_DICOM10 is the step the fixture lifts 10 % above its relative target; every other
        // step must sit within 0.2 of zero and inside its band.
        const bool tooBright = s.value("key").toString() == QLatin1String("VQS_DICOM10");
        SCOPED_TRACE(s.value("key").toString().toStdString());
        EXPECT_NEAR(s.value("deviation_percent").toDouble(), tooBright ? 10.0 : 0.0, 0.2);
        EXPECT_EQ(s.value("inside_band").toBool(), !tooBright);
    }
}

TEST(Grade, TextShowsTheWindowsGradingTextsAndEveryPatch) {
    const ReportFolder folder;
    const CommandRun run = runCommand({QStringLiteral("grade"), folder.baseline, folder.drifted});
    // Neither input is refused here, unlike the other grade and print runs.
    EXPECT_EQ(run.status, kAllInputsUsed) << run.err.toStdString();
    // Each grade line appears once: the baseline's 100 % and the drifted report's 95 %.
    EXPECT_EQ(
        run.out.count(QStringLiteral("grey scale:   Grade 1: 100%  2: 100%  3: 100%  Out: 0%")), 1);
    EXPECT_EQ(run.out.count(QStringLiteral("grey scale:   Grade 1: 95%  2: 95%  3: 95%  Out: 5%")),
              1);
    // Colours and gamma are identical in both reports, so each of their lines is printed twice.
    EXPECT_EQ(run.out.count(QStringLiteral("EBU colours:  In: 100%  Out: 0%")), 2);
    EXPECT_EQ(run.out.count(QStringLiteral("2.40 measured (mean of 17 steps) against 2.40")), 2);
    // The DICOM10 row shows a deviation of +10.xx % and is marked Out.
    EXPECT_TRUE(run.out.contains(
        QRegularExpression(QStringLiteral("DICOM10 +\\S+% +\\S+% +\\+10\\.\\d\\d%  Out"))));
}

// ---- print ---------------------------------------------------------------------------------

TEST(Print, TheWindowsDocumentForEachReportWithItsNameAndInformation) {
    const ReportFolder folder;
    QTemporaryDir out;
    const CommandRun run = runCommand({QStringLiteral("print"), QStringLiteral("--out"), out.path(),
                                       folder.baseline, folder.damaged, folder.drifted});
    // The damaged report is refused while the other two still get their PDFs, so exactly two files
    // come out.
    EXPECT_EQ(run.status, kInputsRefused);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("VQSREPORT_SN300_C_01.01.2026.txt: damaged report")));
    // The PDF is named after the serial, the name without its space and the date, so "Studio A"
    // becomes StudioA.
    const QString pdf = out.filePath(QStringLiteral("VQSREPORT_SN100_StudioA_10.01.2026.pdf"));
    EXPECT_TRUE(run.out.contains(pdf));
    EXPECT_TRUE(
        QFileInfo::exists(out.filePath(QStringLiteral("VQSREPORT_SN100_StudioA_10.07.2026.pdf"))));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);

    const QString info = tool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +6\n"))));
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Title: +VQSREPORT_SN100_StudioA_10.01.2026.pdf\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject: +Lumiquest Report\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author: +VQS1.0\n"))));
    const QString text =
        tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("DUT: #SN100 Studio A")));
    // Either spacing of the grade text is accepted.
    EXPECT_TRUE(text.contains(QStringLiteral("Grade 1: 100% 2: 100% 3: 100% Out: 0%")) ||
                text.contains(QStringLiteral("Grade 1: 100%  2: 100%  3: 100%  Out: 0%")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 6 of 6")));

    // The window fills the same document for this report chosen in its grid.
    Tcaldaten readBack;
    // The record is read back from the report file, with an empty probe reading, to build the
    // inputs for fillReport. The two PDFs' texts must then match character for character, so any
    // difference between what the command prints and what the window fills shows up.
    readReportFile(folder.baseline, readBack, folder.targets);
    const Tprobevals reading;
    const ReportInputs inputs{readBack,         folder.targets,    reading, readBack.devsnid,
                              readBack.devname, readBack.repgamma, false};
    const QString windowPdf = out.filePath(QStringLiteral("window.pdf"));
    // ok is asserted first; otherwise pdftotext would give "<failed>" and the comparison would
    // point at the wrong cause.
    ASSERT_TRUE(exportReportPdf(fillReport(inputs), windowPdf).ok);
    EXPECT_EQ(tool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), windowPdf, QStringLiteral("-")}),
              text);
}

TEST(Print, RefusesAMissingOutputFolderAndAnOutputThatIsAnInput) {
    const ReportFolder folder;
    CommandRun run = runCommand({QStringLiteral("print"), QStringLiteral("--out"),
                                 folder.path(QStringLiteral("no-such-folder")), folder.baseline});
    // A missing --out folder is refused before any PDF is written.
    EXPECT_EQ(run.status, kInputsRefused);
    EXPECT_TRUE(run.err.contains(QStringLiteral("the output folder does not exist")));

    // A report file that happens to carry its PDF's name is never written over.
    const QString trap = folder.path(QStringLiteral("VQSREPORT_SN100_StudioA_10.01.2026.pdf"));
    ASSERT_TRUE(QFile::copy(folder.baseline, trap));
    // Without --out the PDF is written next to its report, and here that path is the copy carrying
    // the PDF's name.
    run = runCommand({QStringLiteral("print"), trap});
    EXPECT_EQ(run.status, kInputsRefused);
    EXPECT_TRUE(run.err.contains(QStringLiteral("would replace an input")));
    QFile file(trap);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The copy still opens with the report file's identifying line, so it was not written over.
    EXPECT_TRUE(file.readAll().startsWith("VQS_FILEID = VQS1.0FILE"));
}

// ---- dates ---------------------------------------------------------------------------------

TEST(ReportDates, AsTheProgramWritesThemAndOtherwiseNone) {
    struct Case {
        const char* text;
        const char* format;
        QLocale locale;
        QDate expected;
    };
    // With an empty format, day-first dotted dates, ISO dates and two-digit years are read, as is
    // the locale's own short form: month first for the United States and day first for the United
    // Kingdom. An explicit format is used as given. 31 February, free text and an empty string
    // give no date.
    const Case cases[] = {
        {"10.12.2026", "", QLocale::c(), QDate(2026, 12, 10)},
        {"2026-12-10", "", QLocale::c(), QDate(2026, 12, 10)},
        {"10.12.26", "", QLocale::c(), QDate(2026, 12, 10)},
        {"12/10/26", "", QLocale(QLocale::English, QLocale::UnitedStates), QDate(2026, 12, 10)},
        {"10/12/2026", "", QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2026, 12, 10)},
        {"12/10/2026", "MM/dd/yyyy", QLocale::c(), QDate(2026, 12, 10)},
        {"31.02.2026", "", QLocale::c(), QDate()},
        {"someday", "", QLocale::c(), QDate()},
        {"", "", QLocale::c(), QDate()},
    };
    for (const Case& c : cases) {
        const auto date =
            readReportDate(QString::fromLatin1(c.text), {QString::fromLatin1(c.format), c.locale});
        // value_or maps "no date" to an invalid QDate, so both kinds of case compare in one
        // EXPECT_EQ.
        EXPECT_EQ(date.value_or(QDate()), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace vqs
