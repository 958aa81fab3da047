// The JETI driver over a scripted SDK table: the enumeration's lines and rows, the countdown of
// polls before the first question, a busy instrument asked on every poll, the spectrum scaled by
// 10^6, values that cannot be fetched, and the close.

#include "probes/jeti_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vqs {
namespace {

// The scripted SDK: one instance at a time, reached by the table's plain functions.
struct ScriptedSdk {
    // The number of instruments the enumeration call reports.
    uint32_t count = 1;
    // The return code of the count call; when it is non-zero, enumeration fails and prints this
    // code in hex even if count is 1.
    uint32_t countRc = 0;
    // One serial per index; at() throws when asked for an index past the list, so count must not
    // exceed its size. The -7 checks signed printing.
    std::vector<int32_t> serials{1211001, -7};
    // A non-zero value makes every open fail, so the instrument gets no row.
    uint32_t openRc = 0;
    // Handed out and then incremented on each open, so the first instrument gets 40 and the second
    // gets 41.
    int32_t nextHandle = 40;
    bool busy = false;
    uint32_t fetchRc = 0;
    float luminance = 100.0f;
    // Equal to what the spectrum formula gives at index 0, so by default the spectrum follows one
    // formula throughout.
    float firstRadiance = 0.001f / 3;  // at 380 nm
    int measures = 0, statusCalls = 0;
    std::vector<int32_t> closed;
};
// The lambdas in the table capture nothing, so they reach the scripted state through this pointer.
// The fixture sets it on construction and clears it on destruction.
ScriptedSdk* sdk = nullptr;

JetiFunctions scriptedFunctions() {
    JetiFunctions f;
    f.getNumRadio = [](uint32_t* count) {
        *count = sdk->count;
        return sdk->countRc;
    };
    f.getSerialRadio = [](uint32_t index, int32_t* serial, int32_t*) {
        *serial = sdk->serials.at(index);
        return uint32_t{0};
    };
    f.openRadio = [](uint32_t, int32_t* handle) {
        *handle = sdk->nextHandle++;
        return sdk->openRc;
    };
    f.setCycModeConf = [](int32_t, uint32_t) { return uint32_t{0}; };
    f.setCycTimeConf = [](int32_t, uint32_t) { return uint32_t{0}; };
    f.measure = [](int32_t, float, uint16_t, uint8_t) {
        ++sdk->measures;
        return uint32_t{0};
    };
    f.measureStatus = [](int32_t, int32_t* busy) {
        ++sdk->statusCalls;
        *busy = sdk->busy ? 1 : 0;
        return uint32_t{0};
    };
    // Writes X, Y and Z even when it returns the failure code, so the driver must check the code
    // itself.
    f.chromXyz = [](int32_t, int32_t, int32_t, float* X, float* Y, float* Z) {
        *X = 95.0f;
        *Y = sdk->luminance;
        *Z = 108.0f;
        return sdk->fetchRc;
    };
    // Fills last - first + 1 values, index i getting 0.001 × (i + 1) / 3; for 380 to 780 nm that
    // is 401 values.
    f.specRad = [](int32_t, int32_t first, int32_t last, float* values) {
        for (int i = 0; i <= last - first; ++i) values[i] = 0.001f * static_cast<float>(i + 1) / 3;
        values[0] = sdk->firstRadiance;
        return uint32_t{0};
    };
    f.closeDevice = [](int32_t handle) {
        sdk->closed.push_back(handle);
        return uint32_t{0};
    };
    return f;
}

class JetiDriverTest : public testing::Test {
  protected:
    JetiDriverTest() {
        // Must be set before enumerate or poll calls into the table.
        sdk = &sdk_;
        resetProbeList(probes_);
    }
    ~JetiDriverTest() override { sdk = nullptr; }

    bool enumerate() { return driver_.enumerate(scriptedFunctions()); }
    int poll() { return driver_.poll(0, X_, Y_, Z_, spectrum_); }

    ScriptedSdk sdk_;
    ProbeList probes_;
    std::string printed_;
    // Declared after probes_ and printed_, so both exist when the driver is built with a reference
    // to the list and a printer that appends to printed_.
    JetiDriver driver_{probes_, [this](const std::string& text) { printed_ += text; }};
    // The -1 values show whether a poll wrote a result.
    float X_ = -1, Y_ = -1, Z_ = -1;
    Tsprad spectrum_;
};

TEST_F(JetiDriverTest, ListsEachInstrumentWithItsSerialNumberAndHandle) {
    sdk_.count = 2;
    ASSERT_TRUE(enumerate());
    EXPECT_EQ(printed_, "Searching device...\n");
    EXPECT_EQ(probes_[0].type, kProbeJeti);
    EXPECT_EQ(probes_[0].displayName, "JETI SPECBOS 1211 - SN1211001");
    EXPECT_EQ(probes_[0].device, 40);
    // Row 1 holds the second serial with its own handle, 41.
    EXPECT_EQ(probes_[1].serialNumber, "-7") << "a signed number";
    EXPECT_EQ(probes_[1].device, 41);
    EXPECT_EQ(probes_[1].driverState, kJetiStartMeasurement);
}

TEST_F(JetiDriverTest, NoInstrumentIsSaidOnStandardOutputWithTheErrorCode) {
    sdk_.count = 0;
    EXPECT_FALSE(enumerate());
    EXPECT_EQ(printed_,
              "Searching device...\nNo matching device found!\nError code 0x00000000\n"
              "Press any key to continue...\n");
    printed_.clear();
    sdk_.count = 1;
    // A count of 1 with a failing return code still fails, so the return code is checked before
    // the count.
    sdk_.countRc = 0x11;
    EXPECT_FALSE(enumerate());
    EXPECT_NE(printed_.find("Error code 0x00000011\n"), std::string::npos);
    EXPECT_EQ(probes_[0].type, kProbeFree);
}

TEST_F(JetiDriverTest, AnInstrumentThatCannotBeOpenedGetsNoRowAndAFullListNone) {
    sdk_.openRc = 5;
    EXPECT_TRUE(enumerate());
    EXPECT_EQ(probes_[0].type, kProbeFree);
    sdk_.openRc = 0;
    // Every row is given another probe type, so there is no free row; an unchanged nextHandle
    // proves openRadio was never called.
    for (Tsmlist& probe : probes_) probe.type = kProbeCs2000;
    const int32_t handle = sdk_.nextHandle;
    EXPECT_TRUE(enumerate());
    EXPECT_EQ(sdk_.nextHandle, handle) << "no free row, nothing opened";
}

// A measurement starts at the first poll; the instrument is asked from the 51st on, at every
// poll while it is busy, and the poll that delivers starts the next measurement.
TEST_F(JetiDriverTest, TheFirstQuestionComesFiftyPollsAfterTheStart) {
    ASSERT_TRUE(enumerate());
    sdk_.busy = true;
    // The first poll starts the measurement, and the next 49 only count down, so no status is
    // asked.
    for (int polls = 1; polls <= 50; ++polls) ASSERT_EQ(poll(), 0);
    EXPECT_EQ(sdk_.measures, 1);
    EXPECT_EQ(sdk_.statusCalls, 0);
    for (int polls = 0; polls < 500; ++polls) ASSERT_EQ(poll(), 0);
    EXPECT_EQ(sdk_.statusCalls, 500) << "no time-out: asked on every poll";
    EXPECT_EQ(Y_, -1.0f) << "nothing delivered, nothing written";
    sdk_.busy = false;
    // The instrument is now idle, so this poll reads the values, returns 1 and starts the next
    // measurement.
    EXPECT_EQ(poll(), 1);
    EXPECT_EQ(sdk_.measures, 2);
    EXPECT_EQ(probes_[0].driverState, kJetiWaitPolls);
    EXPECT_EQ(Y_, 100.0f);
}

TEST_F(JetiDriverTest, TheSpectrumIs401ValuesEachAMillionTimesTheSdks) {
    ASSERT_TRUE(enumerate());
    int result = 0;
    // With the instrument idle, the 51st poll delivers; 60 leaves some margin.
    for (int polls = 0; polls < 60 && result == 0; ++polls) result = poll();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(spectrum_.firstWavelength, 380);
    EXPECT_EQ(spectrum_.lastWavelength, 780);
    EXPECT_EQ(spectrum_.count, 401);
    for (int i = 0; i < 401; ++i)
        ASSERT_EQ(spectrum_.values[i], 0.001f * static_cast<float>(i + 1) / 3 * 1e6f) << i;
    // The entry past the 401 values stays zero.
    EXPECT_EQ(spectrum_.values[401], 0.0f);
    EXPECT_EQ(X_, 95.0f);
    EXPECT_EQ(Z_, 108.0f);
}

TEST_F(JetiDriverTest, ValuesThatCannotBeFetchedGiveNoResultAndTheNextMeasurementStarts) {
    ASSERT_TRUE(enumerate());
    sdk_.fetchRc = 3;
    // Poll 1 starts a measurement and poll 51 finds it done, but the fetch fails, so nothing is
    // delivered and the second measurement starts.
    for (int polls = 0; polls < 51; ++polls) ASSERT_EQ(poll(), 0);
    EXPECT_EQ(sdk_.measures, 2);
    EXPECT_EQ(Y_, -1.0f);
    EXPECT_EQ(spectrum_.count, 0);
}

// Whatever the SDK hands back, what is delivered is finite, the spectrum after its scaling too.
TEST_F(JetiDriverTest, ValuesThatAreNoFiniteReadingGiveNoResult) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float luminance, firstRadiance;
        int result;
    } cases[] = {{"radiance beyond the float range once scaled", 100.0f, 1e33f, 0},
                 {"infinite radiance", 100.0f, kInf, 0},
                 {"radiance no number", 100.0f, std::nanf(""), 0},
                 {"infinite luminance", kInf, 0.001f, 0},
                 {"the largest radiance that scales", 100.0f, 3e32f, 1}};
    ASSERT_TRUE(enumerate());
    // Each case's loop then waits for the measurement that this poll began.
    poll();  // the first measurement starts
    for (const auto& c : cases) {
        sdk_.luminance = c.luminance;
        sdk_.firstRadiance = c.firstRadiance;
        Y_ = -1.0f;
        spectrum_ = Tsprad{};
        const int measures = sdk_.measures;
        int result = 0;
        // Stops at the poll that started a new measurement, which is the poll that finished the
        // previous one; result keeps that poll's return.
        for (int polls = 0; polls < 60 && sdk_.measures == measures; ++polls) result = poll();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(sdk_.measures, measures + 1) << c.what << ": the next measurement starts";
        if (c.result == 1) {
            EXPECT_EQ(spectrum_.values[0], 3e32f * 1e6f) << c.what;
            continue;
        }
        EXPECT_EQ(Y_, -1.0f) << c.what;
        EXPECT_EQ(spectrum_.count, 0) << c.what;
    }
}

TEST_F(JetiDriverTest, CloseEndsEveryJetiAndFreesItsRow) {
    // Row 0 is taken, so the two instruments land in rows 1 and 2, and close must leave row 0 as
    // it is.
    probes_[0].type = kProbeQsp720;
    sdk_.count = 2;
    ASSERT_TRUE(enumerate());
    driver_.close();
    EXPECT_EQ(sdk_.closed, (std::vector<int32_t>{40, 41}));
    EXPECT_EQ(probes_[0].type, kProbeQsp720);
    EXPECT_EQ(probes_[1].type, kProbeFree);
    EXPECT_EQ(probes_[2].type, kProbeFree);
    // After the close, row 1 is free and a poll on it gives no result.
    EXPECT_EQ(driver_.poll(1, X_, Y_, Z_, spectrum_), 0);
}

}  // namespace
}  // namespace vqs
