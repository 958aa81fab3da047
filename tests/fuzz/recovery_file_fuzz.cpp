// The recovery file is read at every start: whatever a crash, a full disk or another program
// left in it, it is read from disk as the start reads it, and either offered as a report whose
// values a grid and a chart can show, or not at all. Nothing may crash or read outside it.

#include "data/recovery_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace vqs;

struct Folder {
    QTemporaryDir dir;
    RecoveryFile store{dir.path()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PatchCatalogue targets = makePatchCatalogue();
    static const auto folder = std::make_unique<Folder>();
    {
        QFile file(folder->store.path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const auto parsed = parseRecoveryText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), targets);
    const auto left = folder->store.leftBehind(targets);
    for (const auto* recovered : {parsed ? &*parsed : nullptr, left ? &*left : nullptr}) {
        if (!recovered) continue;
        if (recovered->owner.pid <= 0 || recovered->report.unsaved != 1) __builtin_trap();
        if (recovered->capturedPatches < 0 || recovered->capturedPatches > kPatchSlots)
            __builtin_trap();
        for (const XyzTriple& t : recovered->report.xyz)
            if (!std::isfinite(t.X) || !std::isfinite(t.Y) || !std::isfinite(t.Z)) __builtin_trap();
    }
    return 0;
}
