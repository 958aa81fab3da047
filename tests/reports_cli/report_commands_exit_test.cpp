// The built program run as a child, as a script or a nightly job runs it: the exit status of
// each command for inputs that are all used, some refused, or a usage error, without a display
// (the platform plugin a desktop would use is named, and must not be needed).

#include "tests/reports_cli/report_folder_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace vqs {
namespace {

// status stays -1 after a timeout or a crash, which none of the expected statuses (0, 1 or 2)
// matches.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome runProgram(const QStringList& arguments) {
    QProcess process;
    // With both display variables gone and xcb named as the platform, a command that needed the
    // platform plugin could not get a display, so each command must run headless as a nightly job
    // would.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VQS_LUMIQUEST_PROGRAM), arguments);
    // Two minutes per command; a hang returns the default Outcome with status -1.
    if (!process.waitForFinished(120000)) return {};
    Outcome o;
    // A crash is reported as -1 instead of the exit code Qt gives for an abnormal end.
    o.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    o.out = QString::fromUtf8(process.readAllStandardOutput());
    o.err = QString::fromUtf8(process.readAllStandardError());
    return o;
}

TEST(ReportCommandExit, StatusForEveryKindOfInput) {
    const test::ReportFolder folder;
    // clean holds only a copy of the baseline, so history over it refuses nothing and can exit 0.
    QTemporaryDir clean;
    ASSERT_TRUE(
        QFile::copy(folder.baseline, clean.filePath(QFileInfo(folder.baseline).fileName())));
    // A path inside the fixture folder that nothing ever creates.
    const QString missing = folder.path(QStringLiteral("missing"));
    struct Case {
        const char* what;
        QStringList arguments;
        int status;
        const char* said;  // on standard error, or on standard output for status 0
    };
    // Status 0 means every input was used, 1 means an input was refused or an output could not be
    // written, and 2 is a usage error such as a missing or unknown argument.
    const Case cases[] = {
        {"grade of good reports", {"grade", folder.baseline, folder.drifted}, 0, "Grade 1: 95%"},
        {"grade with a damaged one",
         {"grade", folder.baseline, folder.damaged},
         1,
         "damaged report: VQS_GRY9"},
        {"grade of a missing file", {"grade", missing}, 1, "missing: no such file"},
        {"grade of a folder", {"grade", folder.dir.path()}, 1, "is a folder"},
        {"grade of nothing", {"grade"}, 2, "no report file named"},
        {"an unknown option", {"grade", "--colour", folder.baseline}, 2, "Unknown option 'colour'"},
        {"print into a missing folder",
         {"print", "--out", missing, folder.baseline},
         1,
         "the output folder does not exist"},
        {"history of a clean folder",
         {"history", clean.path()},
         0,
         "1 monitors, 0 reports flagged"},
        {"history with refused files", {"history", folder.dir.path()}, 1, "is no report file"},
        {"history of a missing folder", {"history", missing}, 1, "no such folder"},
        {"history of no such serial",
         {"history", clean.path(), "--serial", "SN999"},
         1,
         "no report of serial \"SN999\""},
        {"history of two folders",
         {"history", clean.path(), clean.path()},
         2,
         "one report folder only"},
        {"history with a bad limit",
         {"history", clean.path(), "--max-white-shift", "abc"},
         2,
         "--max-white-shift takes a number"},
        {"history into a missing folder",
         {"history", clean.path(), "--csv", missing + QStringLiteral("/h.csv")},
         1,
         "could not be written"},
        {"the help of a command", {"history", "--help"}, 0, "Examples:"},
        {"the overview", {"help"}, 0, "lumiquest history FOLDER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = runProgram(c.arguments);
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        // Failures are checked on standard error and successes on standard output; a success must
        // also leave standard error empty.
        const QString& said = c.status == 0 ? o.out : o.err;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
        }
    }
}

}  // namespace
}  // namespace vqs
