// A probe library call through its host against the same call made directly in the process:
// the stand-in QSP720's device count (no data) and its scan call with the 2051-value buffer.

#include "platform/vendor_library.h"
#include "probes/qsp720_library.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <array>

namespace {

void* directLibrary() {
    // Loaded once per process, bypassing the host. The handle stays null if loading fails, which
    // makes the direct benchmarks skip.
    static void* handle = ::dlopen(VQS_BENCH_QSP720_STANDIN, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

vqs::VendorLibrary& hostedLibrary() {
    static vqs::VendorLibrary library;
    if (!library.isLoaded()) {
        qputenv(vqs::kProbeLibraryDirVariable, QByteArrayLiteral(VQS_BENCH_VENDOR_DIR));
        library.load(QStringLiteral("qsp72XP"));
    }
    return library;
}

template <typename F>
void countDevices(benchmark::State& state, F count) {
    // A null function means the library or symbol was not found.
    if (count == nullptr) return state.SkipWithError("the stand-in was not loaded");
    for (auto _ : state) benchmark::DoNotOptimize(count());
}

template <typename F>
void scan(benchmark::State& state, F scanLV) {
    if (scanLV == nullptr) return state.SkipWithError("the stand-in was not loaded");
    // The buffer holds kQsp720ScanValues floats and is reused by every call.
    std::array<float, vqs::kQsp720ScanValues> buffer{};
    for (auto _ : state) benchmark::DoNotOptimize(scanLV(1, buffer.data()));
}

void BM_DeviceCountDirect(benchmark::State& state) {
    countDevices(state,
                 reinterpret_cast<vqs::Qsp720DeviceCount>(::dlsym(directLibrary(), "SWDdevcnt")));
}
void BM_DeviceCountThroughHost(benchmark::State& state) {
    countDevices(state, hostedLibrary().resolveAs<vqs::Qsp720DeviceCount>("SWDdevcnt"));
}
void BM_ScanPollDirect(benchmark::State& state) {
    scan(state, reinterpret_cast<vqs::Qsp720Scan>(::dlsym(directLibrary(), "SWDscanLV")));
}
void BM_ScanPollThroughHost(benchmark::State& state) {
    scan(state, hostedLibrary().resolveAs<vqs::Qsp720Scan>("SWDscanLV"));
}

BENCHMARK(BM_DeviceCountDirect)->Unit(benchmark::kMicrosecond);
// Process CPU time covers every thread of this process, but not the host's separate process.
BENCHMARK(BM_DeviceCountThroughHost)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ScanPollDirect)->Unit(benchmark::kMicrosecond);
// For the scan, each hosted call also moves the full buffer between processes, which the direct
// call does not.
BENCHMARK(BM_ScanPollThroughHost)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
