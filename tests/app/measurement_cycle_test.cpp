// The 100 ms measurement cycle with scripted probe drivers.

#include "app/application.h"
#include "app/main_window_views.h"
#include "app/patch_list.h"
#include "data/settings_store.h"
#include "platform/ini_settings_store.h"
#include "tests/support/case_name.h"
#include "tests/support/qt_print.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

namespace vqs {
namespace {

// Delivers a reading on every poll (Y counts the polls) and records what it was asked to do.
class ScriptedDriver final : public ProbeDriver {
  public:
    // Refuses to open; the tests reach this driver only through poll and release.
    bool open() override { return false; }
    // Logs the row on every call, even when it delivers nothing, so polls counts calls and not
    // readings. A delivering call returns 1 with values scaled by the call count: the third call
    // gives X 2.85, Y 3, Z 3.27. A silent call returns 0 and leaves the outputs untouched. The
    // spectral argument is ignored.
    int poll(int row, float& X, float& Y, float& Z, Tsprad&) override {
        polls << row;
        if (!delivering) return 0;
        X = 0.95f * (polls.size());
        // Y is at least 1 on every delivering call, which is why ticksUntilCaptured can treat a
        // non-zero Y as a capture.
        Y = static_cast<float>(polls.size());
        Z = 1.09f * (polls.size());
        return 1;
    }
    void release(int row) override { releases << row; }
    void close() override {}

    // Rows in call order. One driver serves every row of its type, so rows of the same type share
    // this list.
    QList<int> polls;
    QList<int> releases;
    // Cleared by the tests to make the probe go quiet while polling continues.
    bool delivering = true;
};

// Each test gets a fresh AppState, a temporary settings file and a fixed clock, so no run leaves
// state behind for the next.
class MeasurementCycle : public testing::Test {
  protected:
    // Runs in the body, after every member is constructed, including both drivers.
    MeasurementCycle() { windows_ = createWindows(state_, services_); }

    TForm1& form() { return *windows_.form1; }

    // Puts probes of the given types into rows 0.. and lists them in the selectors.
    void installProbes(std::initializer_list<int32_t> types) {
        // Rows are filled from 0 in list order; the row++ inside arg() names each probe after its
        // row before moving on.
        int row = 0;
        for (const int32_t type : types) {
            Tsmlist& p = (*state_.probes)[row];
            p.type = type;
            p.displayName = QStringLiteral("probe %1").arg(row++);
            // Registers a driver per type. A type that repeats only sets the same driver again.
            form().probes().drivers().set(type, &driverFor(type));
        }
        // Refilled after all rows are set, so both selectors list every installed probe.
        form().views().fillProbeSelectors();
    }

    ScriptedDriver& driverFor(int32_t type) {
        // Every type other than kProbeQsp720 maps to colorimeter_, so CS-200 and CS-2000 rows
        // record into the same lists.
        return type == kProbeQsp720 ? spectrometer_ : colorimeter_;
    }

    // As the tests use them, index k of the first list is row k. In the second list index 0 is
    // none and index k is row k-1.
    void select(int first, int second) {
        form().firstSM->setCurrentIndex(first);
        form().scndSM->setCurrentIndex(second);
    }

    // Calls the timer slot directly, so no event loop or real timer is involved; each call is one
    // measurement cycle.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) form().Timer1Timer();
    }

    // Starts an automatic run as the capture buttons do.
    void startRun(int firstSlot, int endSlot) {
        // The slot is selected and the stopped flag cleared before startRun, matching the state
        // the capture buttons leave.
        form().views().selectSlot(firstSlot);
        state_.measurementStopped = false;
        form().capture().startRun(firstSlot, endSlot);
    }

    // Ticks until the slot holds a result; the number of ticks it took.
    int ticksUntilCaptured(int slot, int limit = 100) {
        // Counting starts at 1, so a capture on the very next tick returns 1. Returns -1 once
        // limit ticks pass without Y becoming non-zero.
        for (int t = 1; t <= limit; ++t) {
            form().Timer1Timer();
            if (state_.workingReport.xyz[slot].Y != 0.0f) return t;
        }
        return -1;
    }

    AppState state_;
    test::ScriptedPrompter prompter_;
    FixedClock clock_{QDate(2026, 12, 10), QTime(10, 0)};
    // Keeps the ini file out of the user's configuration; configHome_ must come before store_,
    // which uses its path.
    QTemporaryDir configHome_;
    IniSettingsStore store_{configHome_.filePath(QStringLiteral("NORVALE/VQS1.0.ini")),
                            kSettingsBaseKey};
    // Refers to prompter_, clock_ and store_, so it must be declared after them.
    AppServices services_{prompter_, clock_, store_};
    Windows windows_;
    ScriptedDriver colorimeter_;
    ScriptedDriver spectrometer_;
};

// With no probe installed the link's discovery countdown keeps moving (28 after three ticks), and
// the first active row stays 0.
TEST_F(MeasurementCycle, WithoutProbesNothingIsPolledAndThePacingGoesOn) {
    ticks(3);
    EXPECT_TRUE(colorimeter_.polls.isEmpty());
    EXPECT_EQ(form().link().discoveryCountdown(), 28);
    EXPECT_EQ(form().probes().firstActiveRow(), 0) << "no selection is never tracked";
}

// Row 0 sits in both positions: one poll per tick, and position 2 copies position 1's reading,
// with shown set to 2.
TEST_F(MeasurementCycle, BothPositionsOnOneProbePollItOnce) {
    installProbes({kProbeCs200});
    select(0, 1);
    ticks(1);
    EXPECT_EQ(colorimeter_.polls, QList<int>({0}));
    EXPECT_EQ(state_.probe2.Y, state_.probe1.Y);
    EXPECT_EQ(state_.probe2.shown, 2);
    EXPECT_EQ(form().findChild<QLabel*>("_XYZ_Yvalue2")->text(), "1.0");
    EXPECT_EQ(form().findChild<QLabel*>("_XYZ_Yvalue")->text(), "1.0");
}

// The first tick polls rows 0 and 1; after the second list goes to none only row 0 is polled,
// giving {0, 1, 0, 0}. The second readout keeps its last text.
TEST_F(MeasurementCycle, SecondPositionOnNoneKeepsItsReadout) {
    installProbes({kProbeCs200, kProbeCs200});
    select(0, 2);
    ticks(1);
    const QString shown = form().findChild<QLabel*>("_XYZ_Yvalue2")->text();
    select(0, 0);
    ticks(2);
    EXPECT_EQ(form().findChild<QLabel*>("_XYZ_Yvalue2")->text(), shown);
    EXPECT_EQ(state_.probe2.shown, 0);
    EXPECT_EQ(colorimeter_.polls, QList<int>({0, 1, 0, 0}));
}

// Moving the first position from row 2 to row 1 releases row 2. Once the second position tracks
// row 2, the first can leave it without a release.
TEST_F(MeasurementCycle, ADeselectedSpectrometerIsReleasedUnlessTheOtherPositionTracksIt) {
    installProbes({kProbeQsp720, kProbeQsp720, kProbeQsp720});
    select(2, 0);
    ticks(1);
    select(1, 0);
    ticks(1);
    EXPECT_EQ(spectrometer_.releases, QList<int>({2}));

    select(0, 3);  // the second position measures row 2
    ticks(1);
    select(2, 3);
    ticks(1);
    select(1, 3);
    ticks(1);
    EXPECT_EQ(spectrometer_.releases, QList<int>({2})) << "row 2 still measured in position 2";
}

// Row 1 is a CS-2000 served by colorimeter_. The first position leaving it releases nothing; the
// second position moving from row 1 to row 2 releases row 1.
TEST_F(MeasurementCycle, LeavingTheSecondPositionReleasesACs2000ButTheFirstDoesNot) {
    installProbes({kProbeQsp720, kProbeCs2000, kProbeQsp720});
    select(1, 0);
    ticks(1);
    select(0, 0);
    ticks(1);
    EXPECT_TRUE(colorimeter_.releases.isEmpty()) << "the first position never releases a CS-2000";

    select(0, 2);  // CS-2000 at row 1 in the second position
    ticks(1);
    select(0, 3);
    ticks(1);
    EXPECT_EQ(colorimeter_.releases, QList<int>({1}));
}

// One tick before the stop and three after give four polls. The label keeps "1.0" from the first
// reading, not the later counts.
TEST_F(MeasurementCycle, WhileStoppedTheFirstProbeIsPolledButTheReadoutStands) {
    installProbes({kProbeCs200});
    select(0, 0);
    ticks(1);
    state_.measurementStopped = true;
    ticks(3);
    EXPECT_EQ(colorimeter_.polls.size(), 4);
    EXPECT_EQ(form().findChild<QLabel*>("_XYZ_Yvalue")->text(), "1.0");
}

// The first capture lands between 10 and 15 ticks, then moves the selection to slot 2 and marks
// the report unsaved. Every later capture takes exactly 20 ticks, 2 s at 100 ms a tick. After slot
// 39 the run stops on kStopSlot with the countdown at 0.
TEST_F(MeasurementCycle, CaptureRunPacingAndEnd) {
    installProbes({kProbeCs200});
    select(0, 0);
    startRun(1, kStopSlot);
    const int first = ticksUntilCaptured(1);
    EXPECT_GE(first, 10);
    EXPECT_LE(first, 15);
    EXPECT_EQ(form().views().selectedSlot(), 2);
    EXPECT_EQ(state_.workingReport.unsaved, 1);
    EXPECT_EQ(ticksUntilCaptured(2), 20) << "then one capture every 2 s without the local window";
    EXPECT_EQ(form().colorsgsgroup->item(1)->text().left(6), "Red  (");

    // Each call counts afresh, and ASSERT ends the test at the first slot not captured within 100
    // ticks.
    for (int slot = 3; slot <= 39; ++slot) ASSERT_GT(ticksUntilCaptured(slot), 0) << slot;
    EXPECT_EQ(form().views().selectedSlot(), kStopSlot);
    EXPECT_TRUE(state_.measurementStopped);
    EXPECT_EQ(form().capture().countdown(), 0);
    EXPECT_EQ(state_.workingReport.xyz[kStopSlot].Y, 0.0f) << "slot 40 is never captured";
}

// The run ends on kStopSlot once kLastSlot is captured, with the stopped flag set and the
// countdown cleared.
TEST_F(MeasurementCycle, DicomRunEndsAfterTheLastSlot) {
    installProbes({kProbeCs200});
    select(0, 0);
    startRun(kFirstDicomSlot, kPatchSlots);
    for (int slot = kFirstDicomSlot; slot <= kLastSlot; ++slot)
        ASSERT_GT(ticksUntilCaptured(slot), 0) << slot;
    EXPECT_EQ(form().views().selectedSlot(), kStopSlot);
    EXPECT_TRUE(state_.measurementStopped);
    EXPECT_EQ(form().capture().countdown(), 0);
}

// Without readings no slot is captured in 60 ticks, and the countdown holds at 4: the run waits
// rather than moving on.
TEST_F(MeasurementCycle, ARunOnlyMovesOnFreshReadings) {
    installProbes({kProbeCs200});
    select(0, 0);
    colorimeter_.delivering = false;
    startRun(1, kStopSlot);
    EXPECT_EQ(ticksUntilCaptured(1, 60), -1);
    EXPECT_EQ(form().capture().countdown(), 4);
}

// One scenario for the first position's freshness status and for whether a store press captures.
struct FreshnessCase {
    const char* what;
    int delivering;  // ticks with a reading, then
    int quiet;       // ticks without
    bool stopped;    // Capture pressed while the readout is stopped
    const char* status;
    bool captured;
};

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo(const FreshnessCase& c, std::ostream* os) {
    *os << c.what;
}

class FirstProbeFreshness : public MeasurementCycle,
                            public testing::WithParamInterface<FreshnessCase> {};

// The probe delivers for c.delivering ticks, then goes quiet for c.quiet. Stopped cases then show
// stored values of slot 3. After the status check, one store press either captures or shows one
// refusal box while the selection stays on slot 3.
TEST_P(FirstProbeFreshness, IsShownAndCaptureHeedsIt) {
    const FreshnessCase& c = GetParam();
    installProbes({kProbeCs200});
    select(0, 0);
    ticks(c.delivering);
    colorimeter_.delivering = false;
    ticks(c.quiet);
    form().views().selectSlot(3);
    if (c.stopped) {
        // Non-zero values so that slot 3 counts as captured and has something to show.
        state_.workingReport.xyz[3] = {1, 2, 3};
        state_.measurementStopped = true;
        form().colorsgsgroupClick();  // shows the stored values of slot 3
        ticks(1);
    }
    EXPECT_EQ(form().valuesStatus->text(), c.status);

    form().btnStoreClick();
    // In the stopped case the capture goes to kStartSlot, not to the selected slot 3.
    const int slot = c.stopped ? kStartSlot : 3;
    EXPECT_EQ(state_.workingReport.xyz[slot].Y != 0.0f, c.captured);
    EXPECT_EQ(prompter_.shown().size(), c.captured ? 0u : 1u);
    if (!c.captured) {
        EXPECT_EQ(form().views().selectedSlot(), 3) << "stays on the patch";
    }
}

// 20 quiet ticks still count as live, while 21 give the "silent for 2 s" status, so the limit
// falls between them at 100 ms a tick.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstProbeFreshness,
    testing::Values(
        FreshnessCase{"live", 10, 0, false, "", true},
        FreshnessCase{"a pause shorter than the shortest silence", 10, 20, false, "", true},
        FreshnessCase{"silent", 10, 21, false,
                      "Probe 1 silent for 2 s: the values shown are not current", false},
        FreshnessCase{"no reading yet", 0, 5, false, "Probe 1: waiting for its first reading",
                      false},
        FreshnessCase{"stopped on stored values", 10, 40, true,
                      "Values of Blue (Measurment Stopped)", true}),
    test::CaseName());

// With no probe at all, capture is refused with one box and the readout is not pure green. After a
// probe is installed and has delivered once, the Y label turns 0x00FF00.
TEST_F(MeasurementCycle, WithoutAProbeCaptureRefusesAndNothingLooksLive) {
    ticks(3);
    form().views().selectSlot(kFirstPrimarySlot);
    form().btnStoreClick();
    EXPECT_EQ(state_.workingReport.xyz[kFirstPrimarySlot].Y, 0.0f);
    EXPECT_EQ(state_.workingReport.unsaved, 0);
    EXPECT_EQ(form().views().selectedSlot(), kFirstPrimarySlot) << "stays on the patch";
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_TRUE(prompter_.shown()[0].text.startsWith("No probe in position 1"))
        << prompter_.shown()[0].text.toStdString();

    EXPECT_EQ(form().probeState1->text(), "\u25cf no probe");
    EXPECT_EQ(form().valuesStatus->text(),
              "No probe in position 1: the values shown are not a reading");
    const QColor shown = form().firstReadout.Y->palette().color(QPalette::WindowText);
    EXPECT_NE(shown, QColor(0x00, 0xFF, 0x00)) << "the default values are no live reading";

    installProbes({kProbeCs200});
    select(0, 0);
    ticks(1);
    EXPECT_EQ(form().firstReadout.Y->palette().color(QPalette::WindowText),
              QColor(0x00, 0xFF, 0x00));
}

// 40 quiet ticks leave a non-empty status; a single delivering tick clears it again.
TEST_F(MeasurementCycle, ASilentProbeThatDeliversAgainIsLive) {
    installProbes({kProbeCs200});
    select(0, 0);
    ticks(5);
    colorimeter_.delivering = false;
    ticks(40);
    ASSERT_NE(form().valuesStatus->text(), "");
    colorimeter_.delivering = true;
    ticks(1);
    EXPECT_EQ(form().valuesStatus->text(), "");
}

}  // namespace
}  // namespace vqs
