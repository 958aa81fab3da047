// The makers' libraries run in a host process of their own: a stand-in that ends its process or
// never returns from a call costs its probe, never the program. The driver's calls come back
// within the host's limit, the probe gives no reading, and its library trouble names the file;
// a host that keeps failing is given up.

#include "platform/vendor_host.h"
#include "platform/vendor_library.h"
#include "probes/cs200_driver.h"
#include "probes/jeti_driver.h"
#include "probes/qsp720_driver.h"
#include "sim/virtual_lab.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

namespace vqs {
namespace {

enum class Lib { Qsp720, Cs200, Jeti };

struct MisbehaviourCase {
    const char* what;
    Lib library;
    int fault;
    const char* libraryFile;
    const char* said;  // in the status text
};

// Each case loads the stand-ins from a folder of its own, so it gets hosts of its own and the
// failures of one case never reach another.
class MisbehavingLibrary : public testing::TestWithParam<MisbehaviourCase> {
  protected:
    MisbehavingLibrary() : saved_(qgetenv(kProbeLibraryDirVariable)) {
        for (const char* name :
             {"libqsp72XP.so", "libkmsecs200.so", "libjeti_core.so", "libjeti_radio_ex.so"})
            QFile::link(QDir(QStringLiteral(VQS_SIM_VENDOR_DIR)).filePath(QLatin1String(name)),
                        folder_.filePath(QLatin1String(name)));
        qputenv(kProbeLibraryDirVariable, folder_.path().toLocal8Bit());
        resetProbeList(probes_);
        lab_.display().show(QColor(235, 235, 235));
    }
    ~MisbehavingLibrary() override {
        if (driver_) driver_->close();
        qputenv(kProbeLibraryDirVariable, saved_);
    }

    bool start(const MisbehaviourCase& c) {
        switch (c.library) {
            case Lib::Qsp720:
                if (!lab_.startQsp720()) return false;
                lab_.setQsp720TimeScale(50.0);
                lab_.setQsp720Fault(c.fault);
                driver_ = std::make_unique<Qsp720Driver>(probes_, logNext_, Qsp720Driver::Hooks{});
                return true;
            case Lib::Cs200:
                if (!lab_.startCs200()) return false;
                lab_.cs200StandIn().setTimeScale(50.0);
                lab_.cs200StandIn().setFault(c.fault);
                driver_ = std::make_unique<Cs200Driver>(probes_);
                return true;
            case Lib::Jeti:
                if (!lab_.startJeti()) return false;
                lab_.jetiStandIn().setTimeScale(50.0);
                lab_.jetiStandIn().setFault(c.fault);
                driver_ = std::make_unique<JetiDriver>(probes_, [](const std::string&) {});
                return true;
        }
        return false;
    }

    QString troubleText() const {
        QStringList texts;
        for (VendorLibraryTrouble trouble : driver_->libraryTroubles()) {
            trouble.probe = QStringLiteral("the probe");
            texts << vendorLibraryTroubleText(trouble);
        }
        return texts.join(QStringLiteral(" | "));
    }

    // Polls row 0 for `ms`; the longest poll, and whether any gave a reading.
    std::pair<qint64, bool> pollFor(int ms) {
        QElapsedTimer clock;
        clock.start();
        qint64 longest = 0;
        bool delivered = false;
        while (clock.elapsed() < ms) {
            QElapsedTimer one;
            one.start();
            delivered |= driver_->poll(0, X_, Y_, Z_, spectrum_) != 0;
            longest = std::max(longest, one.elapsed());
            QThread::msleep(5);
        }
        return {longest, delivered};
    }

    QTemporaryDir folder_;
    QByteArray saved_;
    sim::VirtualLab lab_;
    ProbeList probes_;
    bool logNext_ = false;
    std::unique_ptr<ProbeDriver> driver_;
    float X_ = 0, Y_ = 0, Z_ = 0;
    Tsprad spectrum_;
};

TEST_P(MisbehavingLibrary, CostsItsProbeNotTheProgram) {
    const MisbehaviourCase& c = GetParam();
    ASSERT_TRUE(start(c)) << "the stand-in library was not found";
    QElapsedTimer opening;
    opening.start();
    driver_->open();
    EXPECT_LT(opening.elapsed(), 5000) << "the start-up waits for a failing library";
    const auto [longest, delivered] = pollFor(1500);
    EXPECT_FALSE(delivered);
    // The limit and a margin for a loaded machine: a hanging call would never return.
    EXPECT_LT(longest, kCallLimitMs + 750);
    const QString said = troubleText();
    EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
    EXPECT_TRUE(said.contains(folder_.filePath(QLatin1String(c.libraryFile))))
        << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, MisbehavingLibrary,
    testing::Values(
        MisbehaviourCase{"QSP720 crashes in SWDinit", Lib::Qsp720, kVqsSimQsp720CrashesInInit,
                         "libqsp72XP.so", "stopped working"},
        MisbehaviourCase{"QSP720 crashes in a scan", Lib::Qsp720, kVqsSimQsp720CrashesInScan,
                         "libqsp72XP.so", "stopped working"},
        MisbehaviourCase{"QSP720 hangs in a scan", Lib::Qsp720, kVqsSimQsp720HangsInScan,
                         "libqsp72XP.so", "not responding"},
        MisbehaviourCase{"CS200 crashes in a read", Lib::Cs200, kVqsSimCs200CrashesInRead,
                         "libkmsecs200.so", "stopped working"},
        MisbehaviourCase{"CS200 hangs in a read", Lib::Cs200, kVqsSimCs200HangsInRead,
                         "libkmsecs200.so", "not responding"},
        MisbehaviourCase{"JETI crashes in its status", Lib::Jeti, kVqsSimJetiCrashesInStatus,
                         "libjeti_radio_ex.so", "stopped working"},
        MisbehaviourCase{"JETI hangs in its status", Lib::Jeti, kVqsSimJetiHangsInStatus,
                         "libjeti_radio_ex.so", "not responding"}),
    test::CaseName{});

// Restarted a few times, each after a pause, and then given up for the rest of the run.
TEST_F(MisbehavingLibrary, ThatKeepsFailingIsGivenUp) {
    const MisbehaviourCase c{"QSP720 crashes in a scan", Lib::Qsp720, kVqsSimQsp720CrashesInScan,
                             "libqsp72XP.so", "was given up"};
    ASSERT_TRUE(start(c));
    ASSERT_TRUE(driver_->open());
    pollFor((kMostRestarts + 1) * kRestartPauseMs + 1500);
    EXPECT_TRUE(troubleText().contains("failed 4 times and was given up"))
        << troubleText().toStdString();
    const auto [longest, delivered] = pollFor(200);
    EXPECT_FALSE(delivered);
    EXPECT_LT(longest, 50) << "a host given up is not asked again";
}

// A library that returns values that are not numbers gives no reading, and stays in service.
TEST_F(MisbehavingLibrary, ThatReturnsGarbageGivesNoReading) {
    const MisbehaviourCase c{"JETI garbage", Lib::Jeti, kVqsSimJetiGarbage, "", ""};
    ASSERT_TRUE(start(c));
    ASSERT_TRUE(driver_->open());
    EXPECT_FALSE(pollFor(1500).second);
    EXPECT_TRUE(troubleText().isEmpty()) << troubleText().toStdString();
}

}  // namespace
}  // namespace vqs
