// The probe controls of the main window for a spectrometer: the range and CalScan controls per
// probe type, the calibration scans asked for, the calibration file chosen by double-click, the
// status line; and the stand-in QSP720 found, measured and closed by the window.

#include "app/application.h"
#include "app/main_window_views.h"
#include "data/settings_store.h"
#include "platform/ini_settings_store.h"
#include "probes/qsp720_cal_file.h"
#include "sim/virtual_lab.h"
#include "tests/support/case_name.h"
#include "tests/support/qt_print.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

namespace vqs {
namespace {

// The fixture builds the main window over its own AppState, with scripted prompts, a fixed clock
// and an INI store inside a temporary folder. It then stops both window timers, so nothing runs
// unless a test calls a handler itself.
class ProbeControls : public testing::Test {
  protected:
    ProbeControls() {
        // This is set before createWindows, so the value is already in place for everything the
        // window does while it is being built.
        qputenv("VQS_SERIAL_DIR", dir_.filePath("serial").toLocal8Bit());
        qunsetenv("VQS_PROBE_LIBRARY_DIR");  // the rows are the test's own
        windows_ = createWindows(state_, services_);
        // With both timers stopped, each test drives the window only by calling its handlers
        // directly, so results never depend on when a timer would fire.
        form().Timer1->stop();
        form().Timer2->stop();
    }

    TForm1& form() { return *windows_.form1; }
    // Indexes the probe list directly, so r must be a row the test has filled.
    Tsmlist& row(int r) { return (*state_.probes)[r]; }

    // Rows of the given types, listed in both selectors.
    void listProbes(std::initializer_list<int32_t> types) {
        // Rows are filled from index 0 in the order given, each named "probe N" after its index.
        int r = 0;
        for (const int32_t type : types) {
            row(r).type = type;
            row(r).displayName = QStringLiteral("probe %1").arg(r);
            ++r;
        }
        // Called after the rows are filled so that both selectors list them. In the first selector
        // index i is row i; the second has "none" at index 0, so its index i is row i-1.
        form().views().fillProbeSelectors();
    }

    // Members are built in declaration order: dir_ must come before store_, which takes a path
    // inside it, and services_ is built from prompter_, clock_ and store_ after they exist. On
    // destruction windows_ goes first and dir_ last.
    QTemporaryDir dir_;
    AppState state_;
    test::ScriptedPrompter prompter_;
    FixedClock clock_{QDate(2026, 12, 10), QTime(10, 0)};
    IniSettingsStore store_{dir_.filePath("VQS1.0.ini"), kSettingsBaseKey};
    AppServices services_{prompter_, clock_, store_};
    Windows windows_;
};

// One probe type and what the first and second selectors should show for it: calScan is the
// expected enabled state of both dark buttons, range that of both range selectors, and rangeShown
// the text in the first range selector.
struct ControlsCase {
    const char* what;
    int32_t type;
    bool calScan, range;
    const char* rangeShown;
};

class ProbeControlsPerType : public ProbeControls,
                             public testing::WithParamInterface<ControlsCase> {};

// Row 0 is a CS2000 and row 1 has the case's type. The first selector's index 1 and the second
// selector's index 2 both pick row 1, so both sets of controls describe the same probe.
TEST_P(ProbeControlsPerType, FollowTheSelectedProbe) {
    const ControlsCase& c = GetParam();
    listProbes({kProbeCs2000, c.type});
    form().firstSM->setCurrentIndex(1);
    // The change handler is called explicitly after the index is set, so the test does not depend
    // on a signal connection to run it.
    form().firstSMChange();
    form().scndSM->setCurrentIndex(2);
    form().scndSMChange();
    EXPECT_EQ(form().firstSMdark->isEnabled(), c.calScan);
    EXPECT_EQ(form().firstSMRange->isEnabled(), c.range);
    EXPECT_EQ(form().firstSMRange->currentText(), c.rangeShown);
    EXPECT_EQ(form().secondSMDark->isEnabled(), c.calScan);
    EXPECT_EQ(form().scndSMRange->isEnabled(), c.range);
    EXPECT_EQ(row(1).userRange, 0) << "showing a range does not choose it";
}

// Only QSP720 enables CalScan; QSP720 and CS200 enable the range, showing "Normal". JETI and
// CS2000 disable it and show "Auto".
INSTANTIATE_TEST_SUITE_P(Qsp720, ProbeControlsPerType,
                         testing::Values(ControlsCase{"QSP720", kProbeQsp720, true, true, "Normal"},
                                         ControlsCase{"CS200", kProbeCs200, false, true, "Normal"},
                                         ControlsCase{"JETI", kProbeJeti, false, false, "Auto"},
                                         ControlsCase{"CS2000", kProbeCs2000, false, false,
                                                      "Auto"}),
                         test::CaseName{});

// Row 1 is a QSP720 with a hold count of 3. The second selector's index 2 picks it, so the range
// handler writes index 3 to its userRange and sets holdCount to zero.
TEST_F(ProbeControls, ARangeChoiceReachesTheProbeAndClearsItsHold) {
    listProbes({kProbeQsp720, kProbeQsp720});
    row(1).holdCount = 3;
    form().scndSM->setCurrentIndex(2);
    form().scndSMRange->setCurrentIndex(3);  // "Mediuml"
    form().scndSMRangeChange();
    EXPECT_EQ(row(1).userRange, 3);
    EXPECT_EQ(row(1).holdCount, 0);
    // With "none" chosen there is no probe to write to, so the new range index 4 leaves row 1 at
    // 3.
    form().scndSM->setCurrentIndex(0);  // "none"
    form().scndSMRange->setCurrentIndex(4);
    form().scndSMRangeChange();
    EXPECT_EQ(row(1).userRange, 3);
}

// lastY is the probe's last reading, set before the click; answer is the scripted reply to the
// prompt; step is the calScanStep expected afterwards; asked is the expected start of the prompt
// text.
struct CalScanCase {
    const char* what;
    float lastY;
    PromptAnswer answer;
    int step;
    const char* asked;
};

class CalScanRequest : public ProbeControls, public testing::WithParamInterface<CalScanCase> {};

// Only row 0 exists, so the first selector's current item after filling is the single QSP720 that
// the dark button acts on. Exactly one OK/Cancel prompt is expected.
TEST_P(CalScanRequest, AsksForTheScanTheLightAllows) {
    const CalScanCase& c = GetParam();
    listProbes({kProbeQsp720});
    row(0).lastY = c.lastY;
    prompter_.answerNext(c.answer);
    form().firstSMdarkClick();
    EXPECT_EQ(form().probes().qsp720().calScanStep(), c.step);
    ASSERT_EQ(prompter_.shownTexts().size(), 1);
    EXPECT_TRUE(prompter_.shownTexts()[0].startsWith(c.asked))
        << prompter_.shownTexts()[0].toStdString();
    EXPECT_EQ(prompter_.shown()[0].buttons, PromptButtons::OkCancel);
}

// lastY 25 leads to the brightness request, expecting step 19. Both 5 and exactly 20 lead to the
// dark request, expecting step 9, so 20 falls on the dark side. Cancel leaves the step at 0.
INSTANTIATE_TEST_SUITE_P(
    Qsp720, CalScanRequest,
    testing::Values(
        CalScanCase{"lit probe brightness scan", 25.0f, PromptAnswer::Ok, 19,
                    "For Dark Scan please ensure the probe is darkend. Now Brightness Scan"},
        CalScanCase{"dark probe dark scan", 5.0f, PromptAnswer::Ok, 9,
                    "For Dark Scan please ensure the probe is darkend. Press OK if ready for dark"},
        CalScanCase{"exactly 20 counts as dark", 20.0f, PromptAnswer::Ok, 9,
                    "For Dark Scan please ensure the probe is darkend. Press OK if ready for dark"},
        CalScanCase{"cancelled", 25.0f, PromptAnswer::Cancel, 0, "For Dark Scan"}),
    test::CaseName{});

// The second selector's index 2 is the JETI in row 1, which gets a message. Index 1 is the CS2000
// in row 0, which must add none, so the count stays at one.
TEST_F(ProbeControls, AJetiNeedsNoDarkScan) {
    listProbes({kProbeCs2000, kProbeJeti});
    form().scndSM->setCurrentIndex(2);
    form().secondSMDarkClick();
    EXPECT_EQ(prompter_.shownTexts(), QStringList{"No Dark Scan required for this Device."});
    form().scndSM->setCurrentIndex(1);
    form().secondSMDarkClick();  // a CS-2000: nothing
    EXPECT_EQ(prompter_.shownTexts().size(), 1);
}

TEST_F(ProbeControls, ADoubleClickChoosesTheCalibrationFile) {
    listProbes({kProbeCs2000, kProbeQsp720});
    const QString file = sim::VirtualLab::qsp720CalFile();
    // Only one file answer is queued. The later check that row 1 got this file holds only if the
    // "none" and CS2000 double-clicks open no file dialog.
    prompter_.answerNextFile(file);
    form().scndSM->setCurrentIndex(0);  // "none": nothing
    form().scndSMDblClick();
    form().firstSM->setCurrentIndex(0);  // a CS-2000: nothing
    form().firstSMDblClick();
    EXPECT_TRUE(row(1).calFilePath.isEmpty());

    // Index 1 of the first selector is the QSP720 in row 1.
    form().firstSM->setCurrentIndex(1);
    form().firstSMDblClick();
    EXPECT_EQ(row(1).calFilePath, file);
    EXPECT_EQ(row(1).calStatus, file);
    // radCalCor rising above its default of 1 shows that the file's content was parsed, not just
    // its path stored.
    EXPECT_GT(row(1).radCalCor, 1.0f) << "the file was read";

    // The second answer is a path in the temporary folder that was never created.
    prompter_.answerNextFile(dir_.filePath("missing.cal"));
    form().firstSMDblClick();
    EXPECT_EQ(row(1).calFilePath, file) << "a file that does not exist changes nothing";
}

TEST_F(ProbeControls, ACalibrationFileOver16MiBIsRefusedWithAMessage) {
    listProbes({kProbeQsp720});
    QFile file(dir_.filePath("huge.cal"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line is 14 bytes and is followed by exactly kQsp720CalFileMaxBytes spaces, so the
    // file is 14 bytes over the limit.
    file.write("RADCALCOR = 2\n" + QByteArray(kQsp720CalFileMaxBytes, ' '));
    file.close();
    prompter_.answerNextFile(file.fileName());
    form().firstSMDblClick();
    // The file starts with a valid RADCALCOR of 2, so an unchanged 1.0 means the size was refused
    // before any value was taken.
    EXPECT_FLOAT_EQ(row(0).radCalCor, 1.0f) << "no part of the file is used";
    // The status is the too-large constant followed directly by the full path.
    EXPECT_EQ(row(0).calStatus, kCalFileTooLargeStatus + file.fileName());
    ASSERT_EQ(prompter_.shown().size(), 2) << "the file dialog, then the refusal";
    EXPECT_EQ(prompter_.shown()[1].kind, PromptKind::Warning);
    EXPECT_TRUE(prompter_.shownTexts()[1].contains("more than 16 MiB"))
        << prompter_.shownTexts()[1].toStdString();
}

// Entering the list shows the selected row's calStatus in its colour. Leaving clears the line back
// to white text, whatever text it holds by then.
TEST_F(ProbeControls, TheStatusLineShowsTheProbesCalibrationWhileTheMouseIsOnTheList) {
    listProbes({kProbeQsp720});
    row(0).calStatus = kNoCalFileStatus;
    row(0).calStatusColour = kCalStatusRed;
    form().firstSMMouseEnter();
    EXPECT_EQ(form().commonmsg->text(), "NO CAL FILE");
    EXPECT_EQ(form().commonmsg->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    form().commonmsg->setText("something else");
    form().firstSMMouseLeave();
    EXPECT_EQ(form().commonmsg->text(), "");
    EXPECT_EQ(form().commonmsg->palette().color(QPalette::WindowText), QColor(Qt::white));
    form().scndSM->setCurrentIndex(0);
    form().scndSMMouseEnter();
    EXPECT_EQ(form().commonmsg->text(), "") << "\"none\" has no status";
}

// The window with the virtual lab's stand-in spectrometer, its calibration file remembered.
TEST(Qsp720OnTheMainWindow, IsFoundMeasuredAndClosed) {
    QTemporaryDir dir;
    // The serial folder is set before the lab starts and before the windows are built.
    qputenv("VQS_SERIAL_DIR", dir.filePath("serial").toLocal8Bit());
    sim::VirtualLab lab;
    ASSERT_TRUE(lab.startQsp720());
    lab.setQsp720TimeScale(20.0);
    // The display shows a light grey patch, so the probe has something to measure.
    lab.display().show(QColor(235, 235, 235));
    IniSettingsStore store(dir.filePath("VQS1.0.ini"), kSettingsBaseKey);
    const QString calPath = QStringLiteral("PROBE_1_SIM72001_CALFILE");
    // The setting is written before createWindows, so the calibration path for the lab's probe,
    // shown as SNSIM72001 in the selector, is already stored when the probe is found. calStatus is
    // then expected to hold that path.
    ASSERT_TRUE(store.writeText(settingKey(calPath), settingValueName(calPath),
                                sim::VirtualLab::qsp720CalFile()));
    AppState state;
    test::ScriptedPrompter prompter;
    FixedClock clock{QDate(2026, 12, 10), QTime(10, 0)};
    AppServices services{prompter, clock, store};
    Windows windows = createWindows(state, services);
    TForm1& form = *windows.form1;
    // Timer1Timer is called by hand below; the running timers would otherwise tick on their own.
    form.Timer1->stop();
    form.Timer2->stop();

    // Exactly one probe is expected to have been found while the windows were being built.
    ASSERT_EQ(form.firstSM->count(), 1);
    EXPECT_EQ(form.firstSM->itemText(0), "NV QSP720 - SNSIM72001");
    EXPECT_TRUE(form.firstSMdark->isEnabled());
    EXPECT_EQ((*state.probes)[0].calStatus, sim::VirtualLab::qsp720CalFile());

    // Up to 300 ticks with a 2 ms pause each, ending as soon as a spectrum arrives, so at most
    // about 0.6 s is spent sleeping.
    for (int tick = 0; tick < 300 && state.probe1.spectrum.count == 0; ++tick) {
        form.Timer1Timer();
        QThread::msleep(2);
    }
    // The spectrum must hold more than 600 samples, and its label must end in "ms".
    EXPECT_GT(state.probe1.spectrum.count, 600);
    EXPECT_TRUE(state.probe1.spectrum.label.endsWith("ms"));

    // Closing is expected to leave "closeQsp720" in the step trace, set the probe row to
    // kProbeFree and mark the library closed.
    form.close();
    EXPECT_TRUE(form.stepTrace().contains("closeQsp720"));
    EXPECT_EQ((*state.probes)[0].type, kProbeFree);
    EXPECT_EQ(form.probes().qsp720().libraryState(), kQsp720LibraryClosed);
}

// A window started with a QSP720 library that lacks SWDscanLV: no probe from it, and the status
// line of the probe lists says which file lacks what, whole and in red; standard error too.
TEST(Qsp720OnTheMainWindow, ALibraryWithoutAllItsExportsIsNamedInTheStatusLine) {
    QTemporaryDir dir;
    qputenv("VQS_SERIAL_DIR", dir.filePath("serial").toLocal8Bit());
    // The incomplete library is linked into the temporary folder, which then becomes the probe
    // library folder.
    ASSERT_TRUE(QFile::link(QDir(VQS_SIM_LACKING_SCAN_DIR).filePath("libqsp72XP.so"),
                            dir.filePath("libqsp72XP.so")));
    // The previous value is restored right after createWindows, so the variable does not carry
    // over into later tests in the same process.
    const QByteArray saved = qgetenv(kProbeLibraryDirVariable);
    qputenv(kProbeLibraryDirVariable, dir.path().toLocal8Bit());
    AppState state;
    test::ScriptedPrompter prompter;
    FixedClock clock{QDate(2026, 12, 10), QTime(10, 0)};
    IniSettingsStore store(dir.filePath("VQS1.0.ini"), kSettingsBaseKey);
    AppServices services{prompter, clock, store};
    // Standard error is captured only around createWindows, where the missing export is expected
    // to be reported.
    testing::internal::CaptureStderr();
    Windows windows = createWindows(state, services);
    const std::string said = testing::internal::GetCapturedStderr();
    qputenv(kProbeLibraryDirVariable, saved);
    TForm1& form = *windows.form1;
    form.Timer1->stop();
    form.Timer2->stop();

    EXPECT_EQ(form.firstSM->count(), 0);
    EXPECT_NE(said.find("lacks the export SWDscanLV"), std::string::npos) << said;
    // Both selectors' mouse-enter handlers are called through member pointers and must show the
    // same red text.
    for (auto enter : {&TForm1::firstSMMouseEnter, &TForm1::scndSMMouseEnter}) {
        (form.*enter)();
        const QString shown = form.commonmsg->text();
        EXPECT_EQ(shown, "libqsp72XP.so lacks SWDscanLV: no QSP720");
        EXPECT_EQ(form.commonmsg->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The text's pixel width must fit within the label's width.
        EXPECT_LE(form.commonmsg->fontMetrics().horizontalAdvance(shown), form.commonmsg->width())
            << "the operator reads it whole";
        // The first selector's leave handler resets the line before the next handler is tried.
        form.firstSMMouseLeave();
    }
    form.close();
}

// The dark scan in the window, the probe covered or open: the scan ends inside a measurement
// tick, and what it has to say comes after that tick. Light in a dark scan is kept only when
// the operator takes it.
struct WindowDarkScanCase {
    // Label of the case.
    const char* what;
    // Whether the lab covers the probe during the scan.
    bool covered;
    // The scripted reply to the one prompt the scan raises.
    PromptAnswer answer;
    const char* said;  // the start of what the operator is shown
    bool kept;         // the new dark data are in use and stored
};

class Qsp720WindowDarkScan : public testing::TestWithParam<WindowDarkScanCase> {};

TEST_P(Qsp720WindowDarkScan, SaysWhatItFoundAfterTheTick) {
    const WindowDarkScanCase& c = GetParam();
    QTemporaryDir dir;
    qputenv("VQS_SERIAL_DIR", dir.filePath("serial").toLocal8Bit());
    sim::VirtualLab lab;
    ASSERT_TRUE(lab.startQsp720());
    // Each lab setting is applied before the windows are built, so the probe's first reading
    // already sees it.
    lab.setQsp720TimeScale(50.0);
    lab.display().show(QColor(100, 100, 100));
    lab.coverQsp720(c.covered);
    IniSettingsStore store(dir.filePath("VQS1.0.ini"), kSettingsBaseKey);
    AppState state;
    test::ScriptedPrompter prompter;
    // The reply is queued before the windows exist, so it is ready for the single prompt the scan
    // raises.
    prompter.answerNext(c.answer);
    FixedClock clock{QDate(2026, 12, 10), QTime(10, 0)};
    AppServices services{prompter, clock, store};
    Windows windows = createWindows(state, services);
    TForm1& form = *windows.form1;
    form.Timer1->stop();
    form.Timer2->stop();
    ASSERT_EQ(form.firstSM->itemText(0), "NV QSP720 - SNSIM72001");

    // The scan is started by setting the step directly, with no button click, so no start prompt
    // is shown and the only prompt is the result.
    form.probes().qsp720().setCalScanStep(kDarkScanStart);
    // Up to 3000 ticks with 0.5 ms pauses, ending when the step returns to 0.
    for (int tick = 0; tick < 3000 && form.probes().qsp720().calScanStep() != 0; ++tick) {
        form.Timer1Timer();
        QThread::usleep(500);
    }
    ASSERT_EQ(form.probes().qsp720().calScanStep(), 0);
    // At this point the result message must still be waiting, not shown during the tick.
    EXPECT_TRUE(prompter.shown().empty()) << "a box opened inside the tick";
    // Running queued events delivers the deferred result message, the only prompt expected.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shownTexts()[0].startsWith(QLatin1String(c.said)))
        << prompter.shownTexts()[0].toStdString();

    const Tsmlist& probe = (*state.probes)[0];
    // A single sample of one dark array serves as a marker: it is non-zero only if new dark data
    // were taken into use.
    EXPECT_EQ(probe.darkData[3][100] != 0.0f, c.kept);
    // Four scans of kProbeSamples and six factors are loaded back from the settings store. The
    // same sample must match the in-memory result, showing that kept data were also stored.
    std::array<std::array<float, kProbeSamples>, 4> stored{};
    std::array<float, 6> factors{};
    loadProbeScans(store, {kProbeQsp720, probe.serialNumber},
                   {stored[0], stored[1], stored[2], stored[3]}, factors);
    EXPECT_EQ(stored[3][100] != 0.0f, c.kept);
    form.close();
}

// Covered gives "Scan complete!" and keeps the data. Open gives "saw light", and the data are kept
// only when the answer is Yes.
INSTANTIATE_TEST_SUITE_P(
    Qsp720, Qsp720WindowDarkScan,
    testing::Values(WindowDarkScanCase{"covered", true, PromptAnswer::Ok, "Scan complete!", true},
                    WindowDarkScanCase{"open and kept out", false, PromptAnswer::No,
                                       "The dark scan saw light", false},
                    WindowDarkScanCase{"open and taken", false, PromptAnswer::Yes,
                                       "The dark scan saw light", true}),
    test::CaseName{});

}  // namespace
}  // namespace vqs
