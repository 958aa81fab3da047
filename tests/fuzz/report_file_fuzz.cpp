// A report file is whatever another program (or a damaged disk) left in the report folder:
// whatever its bytes, it is read as the program reads it, from disk through the folder scan
// (the 4,096-byte header check, then the 32,767-byte read) into the monitor list beside a
// network monitor, sorted, and placed in the device grid's rows. Nothing may crash, read
// outside the file, or give a record a row the grid does not have.

#include "data/device_rows.h"
#include "data/report_file.h"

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
    QString file = dir.filePath(QStringLiteral("VQSREPORT_fuzz.txt"));
};

void writeFile(const QString& path, const uint8_t* data, size_t size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
    if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
        static_cast<qint64>(size))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PatchCatalogue targets = makePatchCatalogue();
    static const auto folder = std::make_unique<Folder>();
    static const auto monitors = std::make_unique<MonitorList>();
    writeFile(folder->file, data, size);

    MonitorList& list = *monitors;
    list.fill(Tdevices{});
    list[0].sourceType = kSourceNetwork;
    list[0].source = QStringLiteral("127.0.0.1");
    list[0].report.devsnid = QStringLiteral("VM-1");
    const bool header = isReportFile(folder->file);
    scanReportDir(folder->dir.path(), list, targets);

    const int count = usedMonitorCount(list);
    if (count != (header ? 2 : 1)) __builtin_trap();
    std::vector<ShownMonitor> shown;
    for (int i = 0; i < count; ++i) {
        if (list[i].position < 0 || list[i].position >= count) __builtin_trap();
        shown.push_back(shownMonitor(list[i]));
        for (const XyzTriple& t : list[i].report.xyz)
            if (!std::isfinite(t.X) || !std::isfinite(t.Y) || !std::isfinite(t.Z)) __builtin_trap();
    }
    if (rowsShowing(list, shown).size() != static_cast<size_t>(count)) __builtin_trap();
    return 0;
}
