// What a vendor library hands back is outside input too: whatever values a JETI library gives
// for X, Y, Z and the spectrum, whatever scans a QSP720 library fills in, whatever pieces a
// CS-200 library leaves in the reply buffer, the driver takes them through its own code and
// delivers either nothing or finite readings. The first input byte picks the library; the
// rest scripts its answers call by call.

#include "probes/cs200_driver.h"
#include "probes/jeti_driver.h"
#include "probes/qsp720_driver.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/qsp720_fake_library.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using namespace vqs;
using fuzz::FuzzBytes;

FuzzBytes* input = nullptr;
// Polls after the input is used up: enough for a measurement's countdown and time-outs.
constexpr int kPollsAfterInput = 120;
constexpr int kMostPolls = 5000;

void expectFinite(int result, float X, float Y, float Z, const Tsprad& spectrum) {
    if (result == 0) return;
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) __builtin_trap();
    if (spectrum.count < 0 || spectrum.count > kSpectrumCapacity) __builtin_trap();
    for (int i = 0; i < spectrum.count; ++i)
        if (!std::isfinite(spectrum.values[i])) __builtin_trap();
}

// Every row polled in turn, as the channels poll their probes, until the input has been used
// up for a while.
void pollRows(ProbeDriver& driver) {
    auto spectrum = std::make_unique<Tsprad>();
    int after = 0;
    for (int polls = 0; polls < kMostPolls && after < kPollsAfterInput; ++polls) {
        for (int row = 0; row < kProbeRows; ++row) {
            float X = 0, Y = 0, Z = 0;
            spectrum->count = 0;
            expectFinite(driver.poll(row, X, Y, Z, *spectrum), X, Y, Z, *spectrum);
        }
        if (input->empty()) ++after;
    }
}

JetiFunctions scriptedJeti() {
    JetiFunctions f;
    f.getNumRadio = [](uint32_t* count) {
        *count = input->byte() % 4;
        return uint32_t{0};
    };
    f.getSerialRadio = [](uint32_t, int32_t* serial, int32_t* other) {
        *serial = input->value<int32_t>();
        *other = input->value<int32_t>();
        return uint32_t{0};
    };
    f.openRadio = [](uint32_t, int32_t* handle) {
        *handle = input->value<int32_t>();
        return uint32_t{input->byte() == 0xFF ? 1u : 0u};
    };
    f.setCycModeConf = [](int32_t, uint32_t) { return uint32_t{0}; };
    f.setCycTimeConf = [](int32_t, uint32_t) { return uint32_t{0}; };
    f.measure = [](int32_t, float, uint16_t, uint8_t) { return uint32_t{0}; };
    f.measureStatus = [](int32_t, int32_t* busy) {
        *busy = input->empty() ? 1 : input->byte() % 2;
        return uint32_t{0};
    };
    f.chromXyz = [](int32_t, int32_t, int32_t, float* X, float* Y, float* Z) {
        *X = input->value<float>();
        *Y = input->value<float>();
        *Z = input->value<float>();
        return uint32_t{0};
    };
    f.specRad = [](int32_t, int32_t first, int32_t last, float* values) {
        for (int i = 0; i <= last - first; ++i) values[i] = input->value<float>();
        return uint32_t{0};
    };
    f.closeDevice = [](int32_t) { return uint32_t{0}; };
    return f;
}

void jeti(ProbeList& probes) {
    JetiDriver driver(probes, [](const std::string&) {});
    if (driver.enumerate(scriptedJeti())) pollRows(driver);
    driver.close();
}

void qsp720(ProbeList& probes) {
    fuzz::Qsp720Script script;
    script.memory = fuzz::soundQsp720Memory();
    script.scans = input;
    fuzz::qsp720Script = &script;
    bool logNext = false;
    Qsp720Driver::Hooks hooks;
    hooks.scanDoubtful = [](const QString&) {};
    hooks.tell = [](const QString&) {};
    Qsp720Driver driver(probes, logNext, hooks);
    if (driver.detect(fuzz::scriptedQsp720())) {
        driver.openQsp720Devices();
        // A dark scan, a brightness scan, or plain measuring.
        const uint8_t scan = input->byte() % 3;
        if (scan != 0) driver.setCalScanStep(scan == 1 ? 9 : 19);
        pollRows(driver);
        driver.settleHeldScan(true);
        driver.close();
    }
    fuzz::qsp720Script = nullptr;
}

Cs200Functions scriptedCs200() {
    Cs200Functions f;
    f.get_num = [] { return static_cast<int>(input->byte() % 4); };
    f.int_usb = [](int) { return 0; };
    f.end_usb = [](int) { return 0; };
    f.write64_usb = [](int, const char*, int, int) { return 0; };
    f.read64_usb = [](int, char* reply, int, int capacity) {
        const QByteArray piece = input->take(std::min<size_t>(input->byte(), capacity));
        std::memcpy(reply, piece.constData(), static_cast<size_t>(piece.size()));
        return 0;
    };
    return f;
}

void cs200(ProbeList& probes) {
    int64_t now = 0;
    Cs200Driver::Timing timing;
    timing.steadyMs = [&now] { return now += 7; };
    timing.sleepMs = [&now](int ms) { now += ms; };
    Cs200Driver driver(probes, timing);
    driver.enumerate(scriptedCs200());
    pollRows(driver);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes bytes(data, size);
    input = &bytes;
    static const auto probes = std::make_unique<ProbeList>();
    resetProbeList(*probes);
    switch (bytes.byte() % 3) {
        case 0:
            jeti(*probes);
            break;
        case 1:
            qsp720(*probes);
            break;
        default:
            cs200(*probes);
            break;
    }
    input = nullptr;
    return 0;
}
