// A QSP720 calibration file is whatever file the operator picks, and the wavelengths it is
// read against come from the device's own memory: whatever their bytes, the driver opens the
// device (its first 256 input bytes are the memory), reads the file (the rest of the input)
// from disk as it does at start-up, and leaves finite values and possible times in the probe's
// entry. The file is also read directly against the wavelengths of a sound device.

#include "probes/qsp720_cal_file.h"
#include "probes/qsp720_driver.h"
#include "tests/fuzz/qsp720_fake_library.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using namespace vqs;

struct Scratch {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("probe.cal"));
};

void expectUsableEntry(const Tsmlist& probe) {
    for (const float c : probe.calCurve)
        if (!std::isfinite(c)) __builtin_trap();
    if (!std::isfinite(probe.radCalCor)) __builtin_trap();
    for (const int32_t time : probe.integrationTime)
        if (time < 1 || time > kQsp720LongestTimeMs) __builtin_trap();
    if (probe.firstPixel < 0 || probe.lastPixel >= kProbeSamples) __builtin_trap();
}

void throughTheDriver(const uint8_t* data, size_t size) {
    static const auto scratch = std::make_unique<Scratch>();
    fuzz::Qsp720Script script;
    const size_t memoryBytes = std::min<size_t>(size, kQsp720MemoryBytes);
    std::memcpy(script.memory.data(), data, memoryBytes);
    {
        QFile file(scratch->file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        file.write(reinterpret_cast<const char*>(data + memoryBytes),
                   static_cast<qint64>(size - memoryBytes));
    }
    fuzz::qsp720Script = &script;
    static const auto probes = std::make_unique<ProbeList>();
    resetProbeList(*probes);
    bool logNext = false;
    Qsp720Driver::Hooks hooks;
    hooks.loadStoredData = [](Tsmlist& probe) { probe.calFilePath = scratch->file; };
    Qsp720Driver driver(*probes, logNext, hooks);
    if (driver.detect(fuzz::scriptedQsp720())) {
        driver.openQsp720Devices();
        for (const Tsmlist& probe : *probes)
            if (probe.type == kProbeQsp720) expectUsableEntry(probe);
        float X = 0, Y = 0, Z = 0;
        auto spectrum = std::make_unique<Tsprad>();
        for (int row = 0; row < kProbeRows; ++row) driver.poll(row, X, Y, Z, *spectrum);
        driver.close();
    }
    fuzz::qsp720Script = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    throughTheDriver(data, size);
    auto probe = std::make_unique<Tsmlist>();
    probe->type = kProbeQsp720;
    setPixelWavelengths(*probe, {0.67464, -0.00001, 340.25});
    probe->calCurve.fill(1.0f);
    applyCalFileText(std::string_view(reinterpret_cast<const char*>(data), size), *probe);
    expectUsableEntry(*probe);
    return 0;
}
