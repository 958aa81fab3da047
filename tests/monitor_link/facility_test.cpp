// A facility of 200 network monitors on one segment, run through the link session as the
// measurement tick runs it: every monitor listed once at its own address from the answers to
// one request, every report read onto its own record, the progress on the status line; and a
// monitor list that fills up on the way, told once, keeping what it lists.

#include "monitor_link/link_session.h"
#include "sim/virtual_facility.h"
#include "tests/monitor_link/link_test_support.h"
#include "tests/monitor_link/network_lab.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QSet>

namespace vqs {
namespace {

using test::betweenTicks;

class RecordingView final : public LinkSessionView {
  public:
    void monitorListChanged() override { ++listChanges; }
    void saveEnded() override {}
    void tellQuietly(const QString& text) override { quiet << text; }
    int listChanges = 0;
    QStringList quiet;
};

class Facility : public test::NetworkLab {
  protected:
    Facility() { settings_.networkIp = QStringLiteral("127.255.255.255"); }

    void SetUp() override {
        NetworkLab::SetUp();
        if (IsSkipped()) return;
        const QString failed = facility_.start(kMonitors);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }

    // The link's share of a measurement tick, and what the event loop does before the next.
    void tick() {
        session_.receiveDiscoveryReply();
        session_.paceDiscovery();
        session_.networkPollStep();
        session_.tellConnectionFailures();
        betweenTicks(3);
    }

    // The network records, by address; a second record for an address fails the test.
    QHash<QString, int> networkRecords() {
        QHash<QString, int> records;
        for (int i = 0; i < usedMonitorCount(*monitors_); ++i) {
            const Tdevices& d = (*monitors_)[i];
            if (d.sourceType != kSourceNetwork) continue;
            EXPECT_FALSE(records.contains(d.source)) << "listed twice: " << d.source.toStdString();
            records.insert(d.source, i);
        }
        return records;
    }

    static constexpr int kMonitors = 200;
    sim::VirtualFacility facility_;
    MonitorLink link_;
    std::unique_ptr<MonitorList> monitors_ = std::make_unique<MonitorList>();
    Settings settings_;
    Tcaldaten report_;
    PatchCatalogue targets_ = makePatchCatalogue();
    test::ScriptedPrompter prompter_;
    FixedClock clock_{QDate(2026, 12, 11), QTime(9, 30)};
    RecordingView view_;
    StepTrace trace_;
    LinkSession session_{
        {link_, *monitors_, settings_, report_, targets_}, prompter_, clock_, view_, trace_};
};

TEST_F(Facility, everyMonitorIsListedOnceAndEveryReportReadOntoItsOwnRecord) {
    // The first request goes out on the first tick; every answer is taken within a few ticks.
    for (int n = 0; n < 5; ++n) tick();
    EXPECT_EQ(facility_.answersSent(), kMonitors);
    EXPECT_EQ(session_.discoveryAnswers(), kMonitors) << "no answer lost";
    EXPECT_EQ(networkRecords().size(), kMonitors);

    // Two discovery periods and the reports: a real tick is 100 ms, so this is about 20 s.
    for (int n = 0; n < 200 && pollProgress(*monitors_).read < kMonitors; ++n) tick();
    const QHash<QString, int> records = networkRecords();
    ASSERT_EQ(records.size(), kMonitors);
    EXPECT_EQ(usedMonitorCount(*monitors_), kMonitors);
    QSet<int> positions;
    for (int k = 0; k < kMonitors; ++k) {
        sim::VirtualNetworkMonitor& m = facility_.monitor(k);
        ASSERT_TRUE(records.contains(m.address())) << m.address().toStdString();
        const Tdevices& d = (*monitors_)[records.value(m.address())];
        positions.insert(d.position);
        EXPECT_EQ(d.report.devsnid, sim::VirtualFacility::serialOf(k));
        EXPECT_EQ(d.report.devname, sim::VirtualFacility::nameOf(k));
        EXPECT_EQ(d.pollState, kPollDone) << m.address().toStdString();
        EXPECT_EQ(d.report.repdate, m.storedReport().repdate) << m.address().toStdString();
        EXPECT_NEAR(d.report.xyz[1].X, m.storedReport().xyz[1][0], 0.0005)
            << m.address().toStdString();
        EXPECT_EQ(m.reportQueries(), 1) << m.address().toStdString();
    }
    EXPECT_EQ(positions.size(), kMonitors) << "each record has a row of its own";
    ASSERT_FALSE(view_.quiet.isEmpty());
    EXPECT_EQ(view_.quiet.back(), "Monitors: 200 of 200 read");
    EXPECT_TRUE(prompter_.shown().empty());
}

// The list holds 1000 records: with 900 report files listed only 100 of the monitors fit. The
// operator is told once, after the tick, however many answers come; the listed stay.
TEST_F(Facility, aFullListIsToldOnceAndWhatItListsStays) {
    for (int i = 0; i < kMonitorCapacity - 100; ++i) {
        Tdevices& d = (*monitors_)[i];
        d.sourceType = kSourceFile;
        d.source = QStringLiteral("/reports/VQSREPORT_F%1.txt").arg(i);
        d.report.devsnid = QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
    }
    sortMonitors(*monitors_);
    const Tdevices firstFile = (*monitors_)[0];
    for (int n = 0; n < 70; ++n) tick();  // three requests, three rounds of answers
    QCoreApplication::processEvents();

    EXPECT_EQ(usedMonitorCount(*monitors_), kMonitorCapacity);
    const QHash<QString, int> records = networkRecords();
    EXPECT_EQ(records.size(), 100);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_TRUE(prompter_.shownTexts().first().startsWith("The monitor list is full (1000"));
    EXPECT_EQ((*monitors_)[0].source, firstFile.source);
    for (const int i : records) EXPECT_EQ((*monitors_)[i].pollState, kPollDone);
}

}  // namespace
}  // namespace vqs
