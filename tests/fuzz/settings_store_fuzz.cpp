// The settings file is the user's to edit, and a crash mid-write or another program may have
// left anything in it: whatever its bytes, the INI store reads it from disk and every typed
// value and block the program reads is taken as the program takes it (the report folder, the
// COM number, the datagram address, the target gamma, the window tables, a spectrometer's
// calibration path, dark spectra and range factors). Nothing may crash or write outside its
// block, and the numbers the program goes on with are ones it can use.

#include "data/settings_store.h"
#include "monitor_link/com_setting.h"
#include "monitor_link/serial_monitor_link.h"
#include "platform/ini_settings_store.h"
#include "probes/qsp720_cal_file.h"

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

// Reading the COM number opens no port: the link's opening is not linked in.
namespace vqs {
bool openLink(SerialLink&, int) {
    __builtin_trap();
}
void closeLink(SerialLink&) {
    __builtin_trap();
}
}  // namespace vqs

namespace {

using namespace vqs;

struct Scratch {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("VQS1.0.ini"));
    // The blocks a probe's scans are read into, with a guard behind each.
    std::array<std::array<float, kDarkScanPixels + 1>, kDarkScanRanges> dark{};
    std::array<float, kRangeFactors + 1> factors{};
};

constexpr float kGuard = 12345.0f;

void readProbe(const IniSettingsStore& store, Scratch& s, const ProbeIdentity& probe) {
    (void)calFileOpenPath(loadProbeCalPath(store, probe));
    const auto block = [&s](int range) {
        s.dark[range][kDarkScanPixels] = kGuard;
        return std::span<float, kDarkScanPixels>(s.dark[range].data(), kDarkScanPixels);
    };
    const DarkScans dark{block(0), block(1), block(2), block(3)};
    s.factors[kRangeFactors] = kGuard;
    loadProbeScans(store, probe, dark,
                   std::span<float, kRangeFactors>(s.factors.data(), kRangeFactors));
    for (const auto& block : s.dark)
        if (block[kDarkScanPixels] != kGuard) __builtin_trap();
    if (s.factors[kRangeFactors] != kGuard) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto scratch = std::make_unique<Scratch>();
    {
        QFile file(scratch->file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const IniSettingsStore store(scratch->file, kSettingsBaseKey);
    Settings settings;
    loadSettings(store, settings);

    const int com = comNumberOf(settings.comSetting);
    if (com < 0 || com > kLastComNumber) __builtin_trap();
    (void)QHostAddress(settings.networkIp.trimmed()).protocol();
    if (!std::isfinite(targetGammaValue(settings.targetGamma))) __builtin_trap();

    for (const ProbeIdentity& probe :
         {ProbeIdentity{1, QStringLiteral("A1")}, ProbeIdentity{1, QString()},
          ProbeIdentity{3, QStringLiteral("A1")}})
        readProbe(store, *scratch, probe);
    return 0;
}
