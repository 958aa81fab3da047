// The connection fields of the main window (report directory, COM number, network address) and
// the monitor link they steer: when a value is taken over, what it does to the monitor list,
// the serial link and the directory; and monitor discovery filling the device grid.

#include "app/application.h"
#include "app/main_window_views.h"
#include "data/settings_store.h"
#include "platform/ini_settings_store.h"
#include "sim/pseudo_terminal.h"
#include "sim/virtual_facility.h"
#include "sim/virtual_network_monitor.h"
#include "tests/support/case_name.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace vqs {
namespace {

// The serial directory variable is set before the windows are built, so the application looks for
// serial ports in the temporary directory where the pseudo terminals below open their COM files;
// the destructor removes it again for later tests.
class ConnectionFields : public testing::Test {
  protected:
    ConnectionFields() {
        qputenv("VQS_SERIAL_DIR", serialDir_.path().toLocal8Bit());
        windows_ = createWindows(state_, services_);
        form().Timer1->stop();
        form().Timer2->stop();
    }
    ~ConnectionFields() override { qunsetenv("VQS_SERIAL_DIR"); }

    TForm1& form() { return *windows_.form1; }

    // A monitor record of each source type, so that a take-over shows which ones it drops.
    void listOneMonitorOfEachSource() {
        // Each record is written at index type − 1 and first reset to a default record, so every
        // call leaves exactly one record of each source type at those indexes.
        MonitorList& list = *state_.monitors;
        for (int32_t type : {kSourceFile, kSourceNetwork, kSourceSerial}) {
            Tdevices& record = list[type - 1];
            record = Tdevices{};
            record.sourceType = type;
            record.source = QStringLiteral("source %1").arg(type);
            record.report.devsnid = QStringLiteral("SN%1").arg(type);
            record.report.devname = QStringLiteral("monitor %1").arg(type);
        }
    }
    bool listed(int32_t type) const {
        // True when any record in the list has the given source type.
        for (const Tdevices& record : *state_.monitors)
            if (record.sourceType == type) return true;
        return false;
    }

    // Replaces the field's text by keys, as the operator would.
    void type(QLineEdit* field, const QString& text) {
        // Focus, select all and backspace clear the field through its own key handling, so the
        // typed text raises the same editing signals as an operator's keys would.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void leave(QLineEdit* field) {
        // The focus-out event is sent straight to the field without moving focus anywhere else.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    QTemporaryDir serialDir_;
    AppState state_;
    test::ScriptedPrompter prompter_;
    FixedClock clock_{QDate(2026, 12, 10), QTime(10, 0)};
    QTemporaryDir config_;
    IniSettingsStore store_{config_.filePath("VQS1.0.ini"), kSettingsBaseKey};
    AppServices services_{prompter_, clock_, store_};
    Windows windows_;
};

// A take-over of the COM number drops the serial monitors and opens the port, while file and
// network monitors stay. Enter takes it over once, and a focus-out right after is not a second
// take-over. Refocusing and leaving does take it over, as does a double-click, which also reopens
// the port; a focus-out after the double-click again does nothing.
TEST_F(ConnectionFields, EnterTakesTheComNumberOverOnceAndLeavingDoesNotAgain) {
    sim::PseudoTerminal monitor;
    ASSERT_TRUE(monitor.open(serialDir_.filePath(QStringLiteral("COM3"))));
    listOneMonitorOfEachSource();
    type(form().editComNr, QStringLiteral("3"));
    QTest::keyClick(form().editComNr, Qt::Key_Return);
    EXPECT_TRUE(isLinkOpen(state_.monitorLink->linkPort));
    EXPECT_EQ(state_.monitorLink->linkPort.portNumber, 3);
    EXPECT_FALSE(listed(kSourceSerial)) << "the serial monitors are dropped";
    EXPECT_TRUE(listed(kSourceFile) && listed(kSourceNetwork));

    listOneMonitorOfEachSource();
    leave(form().editComNr);
    EXPECT_TRUE(listed(kSourceSerial)) << "not taken over a second time";

    form().editComNr->setFocus();
    leave(form().editComNr);
    EXPECT_FALSE(listed(kSourceSerial)) << "leaving without Enter takes it over";

    listOneMonitorOfEachSource();
    QTest::mouseDClick(form().editComNr, Qt::LeftButton);
    EXPECT_FALSE(listed(kSourceSerial)) << "a double-click takes it over";
    EXPECT_TRUE(isLinkOpen(state_.monitorLink->linkPort)) << "and reopens the port";
    listOneMonitorOfEachSource();
    leave(form().editComNr);
    EXPECT_TRUE(listed(kSourceSerial)) << "leaving after the double-click does not";
}

struct ComTextCase {
    const char* what;
    const char* typed;
    const char* shown;
};

class ComFieldText : public ConnectionFields, public testing::WithParamInterface<ComTextCase> {};

// Port 7 is opened first, then the typed text is read as a number and written back. Leading spaces
// and trailing letters are skipped (" 7x" → 7). Values out of range, zero, negatives, letters and
// an empty field all become 0. "9" stays 9 even though no COM9 terminal exists. The link stays
// open only when the result is 7, the one port with a terminal behind it.
TEST_P(ComFieldText, IsReadAsScanfReadsANumber) {
    const ComTextCase& c = GetParam();
    sim::PseudoTerminal monitor;
    ASSERT_TRUE(monitor.open(serialDir_.filePath(QStringLiteral("COM7"))));
    type(form().editComNr, QStringLiteral("7"));
    QTest::keyClick(form().editComNr, Qt::Key_Return);
    ASSERT_TRUE(isLinkOpen(state_.monitorLink->linkPort));

    type(form().editComNr, QString::fromUtf8(c.typed));
    leave(form().editComNr);
    EXPECT_EQ(form().editComNr->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(state_.settings.comSetting, QString::fromLatin1(c.shown));
    EXPECT_EQ(isLinkOpen(state_.monitorLink->linkPort), QByteArray(c.shown) == "7");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComFieldText,
    testing::Values(ComTextCase{"space_seven_letter", " 7x", "7"},
                    ComTextCase{"too_large", "300", "0"}, ComTextCase{"zero", "0", "0"},
                    ComTextCase{"negative", "-2", "0"}, ComTextCase{"letters", "COM", "0"},
                    ComTextCase{"empty", "", "0"}, ComTextCase{"missing_port", "9", "9"}),
    test::CaseName());

// Pressing Enter with the address unchanged still takes it over, dropping the network monitors and
// keeping the file and serial ones.
TEST_F(ConnectionFields, EnterInTheNetworkFieldDropsTheNetworkMonitorsEvenUnchanged) {
    listOneMonitorOfEachSource();
    const QString address = form().editNetworkIP->text();
    form().editNetworkIP->setFocus();
    QTest::keyClick(form().editNetworkIP, Qt::Key_Return);
    EXPECT_EQ(state_.settings.networkIp, address);
    EXPECT_FALSE(listed(kSourceNetwork));
    EXPECT_TRUE(listed(kSourceFile) && listed(kSourceSerial));
}

// A double-click opens a directory prompt. An empty answer counts as cancelled and changes
// nothing. A missing directory is created only after a Yes, and a No leaves the setting and the
// disk as they were. A chosen directory replaces the file monitors and schedules a rescan; each
// missing-directory answer shows one "does not exist" question, hence two.
TEST_F(ConnectionFields, ADirectoryIsChosenCreatedAfterAskingOrLeftAsItWas) {
    listOneMonitorOfEachSource();
    const QString before = state_.settings.reportDir;
    prompter_.answerNextFile(QString());  // cancelled
    QTest::mouseDClick(form().editWorkingDir, Qt::LeftButton);
    EXPECT_EQ(state_.settings.reportDir, before);
    EXPECT_TRUE(listed(kSourceFile));

    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("reports"));
    prompter_.answerNextFile(missing);
    prompter_.answerNext(PromptAnswer::No);
    QTest::mouseDClick(form().editWorkingDir, Qt::LeftButton);
    EXPECT_EQ(state_.settings.reportDir, before) << "not created: nothing changes";
    EXPECT_FALSE(QFileInfo::exists(missing));

    prompter_.answerNextFile(missing);
    prompter_.answerNext(PromptAnswer::Yes);
    QTest::mouseDClick(form().editWorkingDir, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_EQ(state_.settings.reportDir, missing);
    EXPECT_EQ(form().editWorkingDir->text(), missing);
    EXPECT_FALSE(listed(kSourceFile)) << "the old folder's reports leave the list";
    EXPECT_TRUE(form().link().reportDirReloadPending())
        << "the new folder is scanned a second later";
    EXPECT_EQ(prompter_.shownTexts().filter(QStringLiteral("does not exist")).size(), 2);
}

// Two virtual network monitors answer a broadcast on loopback; each lands in the device grid at
// its own address, and the grid is refilled only when a monitor is new.
TEST_F(ConnectionFields, DiscoveredMonitorsAppearInTheDeviceGrid) {
    // Each virtual monitor answers on its own loopback address; if either cannot start here, the
    // test is skipped.
    sim::VirtualNetworkMonitor studioA(QStringLiteral("127.0.0.2"), "Studio A", "SN-A");
    sim::VirtualNetworkMonitor studioB(QStringLiteral("127.0.0.3"), "Studio B", "SN-B");
    if (!studioA.start() || !studioB.start())
        GTEST_SKIP() << "no loopback monitors here: " << studioA.error().toStdString()
                     << studioB.error().toStdString();
    type(form().editNetworkIP, QStringLiteral("127.255.255.255"));
    QTest::keyClick(form().editNetworkIP, Qt::Key_Return);

    qint64 longestTick = 0;
    QElapsedTimer waited;
    waited.start();
    // Ticks are driven for up to 5 seconds until two rows appear, timing each tick, since
    // discovery must not block the timer handler.
    while (form().StringGrid1->rowCount() < 2 && waited.elapsed() < 5000) {
        QElapsedTimer tick;
        tick.start();
        form().Timer1Timer();
        longestTick = std::max(longestTick, tick.elapsed());
        QTest::qWait(20);
    }
    ASSERT_EQ(form().StringGrid1->rowCount(), 2);
    QStringList rows;
    for (int row = 0; row < 2; ++row)
        rows << form().StringGrid1->item(row, 0)->text() + QLatin1Char(' ') +
                    form().StringGrid1->item(row, 2)->text();
    // Answers arrive in any order, so the rows (serial in column 0, address in column 2) are
    // sorted before comparing.
    rows.sort();
    EXPECT_EQ(rows, QStringList({"SN-A 127.0.0.2", "SN-B 127.0.0.3"}));
    EXPECT_LT(longestTick, 500) << "a tick never waits on the network";
    std::printf("longest tick with discovery: %lld ms\n", static_cast<long long>(longestTick));
}

// A facility's monitors fill the grid beyond its height while the operator works in it: a refill
// keeps the selected monitor selected and the view where it was, and the status line follows
// the report query until every report is read.
TEST_F(ConnectionFields, AFacilityInTheGridKeepsTheSelectionAndTellsThePollsProgress) {
    constexpr int kMonitors = 60;
    sim::VirtualFacility facility;
    if (const QString failed = facility.start(kMonitors); !failed.isEmpty())
        GTEST_SKIP() << "no loopback monitors here: " << failed.toStdString();
    type(form().editNetworkIP, QStringLiteral("127.255.255.255"));
    QTest::keyClick(form().editNetworkIP, Qt::Key_Return);
    QTableWidget& grid = *form().StringGrid1;
    QStringList progress;
    // Up to 300 ticks run until the final status appears, collecting each distinct "Monitors:"
    // status on the way, so more than two entries show intermediate progress.
    for (int tick = 0; tick < 300 && !progress.contains("Monitors: 60 of 60 read"); ++tick) {
        form().Timer1Timer();
        const QString status = form().valuesStatus->text();
        if (status.startsWith("Monitors:") && !progress.contains(status)) progress << status;
        QTest::qWait(5);
    }
    ASSERT_EQ(grid.rowCount(), kMonitors);
    ASSERT_TRUE(progress.contains("Monitors: 60 of 60 read")) << progress.join(" | ").toStdString();
    EXPECT_GT(progress.size(), 2) << "the progress shows on the way";

    const QString chosen = QString::fromLatin1(sim::VirtualFacility::serialOf(39));
    const auto rowShowing = [&](const QString& snid) {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.item(row, 0)->text() == snid) return row;
        return -1;
    };
    // The form is shown and exposed so the grid has a real viewport and its scroll bar can hold a
    // value.
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    grid.selectRow(rowShowing(chosen));
    grid.verticalScrollBar()->setValue(25);
    ASSERT_EQ(grid.verticalScrollBar()->value(), 25) << "the grid scrolls";

    // A report file sorts above every monitor, pushing the chosen one a row down.
    Tdevices& file = (*state_.monitors)[usedMonitorCount(*state_.monitors)];
    file.sourceType = kSourceFile;
    file.source = QStringLiteral("/reports/VQSREPORT_A.txt");
    file.report.devsnid = QStringLiteral("A-FILE");
    sortMonitors(*state_.monitors);
    form().views().fillDeviceGrid();

    const QList<QModelIndex> selected = grid.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(grid.item(selected.first().row(), 0)->text(), chosen);
    EXPECT_EQ(selected.first().row(), rowShowing(chosen));
    EXPECT_EQ(grid.verticalScrollBar()->value(), 25);
    ASSERT_TRUE(form().views().selectedDevice());
    EXPECT_EQ((*state_.monitors)[*form().views().selectedDevice()].report.devsnid, chosen);
}

}  // namespace
}  // namespace vqs
