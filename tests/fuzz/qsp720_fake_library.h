#pragma once
// A QSP720 library for the fuzz targets: one device whose memory is given, and scans whose
// values (and whether the detector is still integrating) come from a fuzz input.

#include "probes/qsp720_device_memory.h"
#include "probes/qsp720_library.h"
#include "tests/fuzz/fuzz_bytes.h"

#include <algorithm>
#include <cstring>

namespace vqs::fuzz {

struct Qsp720Script {
    Qsp720Memory memory{};
    FuzzBytes* scans = nullptr;  // none: every scan is still integrating
};
inline Qsp720Script* qsp720Script = nullptr;

// A memory as a sound device has it: a printable identity with its serial number, and the
// three coefficients as texts.
inline Qsp720Memory soundQsp720Memory() {
    Qsp720Memory memory{};
    std::fill(memory.begin() + kQsp720IdentityFirst, memory.begin() + kQsp720IdentityEnd, ' ');
    const char identity[] = "QSP720 #20261210";
    std::memcpy(memory.data() + kQsp720IdentityFirst, identity, sizeof identity - 1);
    const char* coefficients[] = {"0.67464", "-0.00001", "340.25"};
    for (int i = 0; i < 3; ++i) {
        uint8_t* block = memory.data() + 128 + i * kQsp720MemoryBlock;
        std::fill(block, block + kQsp720MemoryBlock, ' ');
        std::memcpy(block, coefficients[i], std::strlen(coefficients[i]));
    }
    return memory;
}

inline Qsp720Functions scriptedQsp720() {
    Qsp720Functions f;
    f.SWDinit = [] { return 1; };
    f.SWDdevcnt = [] { return 1; };
    f.SWDeeRead = [](int16_t, int address, uint8_t* block) {
        if (address < 0 || address + kQsp720MemoryBlock > kQsp720MemoryBytes) return 0;
        std::memcpy(block, qsp720Script->memory.data() + address, kQsp720MemoryBlock);
        return 1;
    };
    f.SWDrate = [](int) { return 0; };
    f.SWDupdate = [](int, int, int) { return 0; };
    f.SWDxtrate = [](int) { return 0; };
    f.SWDscanLV = [](int, float* buffer) {
        FuzzBytes* scans = qsp720Script->scans;
        if (!scans || scans->empty()) return 1;
        const uint8_t integrating = scans->byte();
        for (int i = 0; i < kQsp720ScanValues; ++i) buffer[i] = scans->value<float>();
        return integrating % 4 == 0 ? 1 : 0;
    };
    f.SWDclose = [] { return 0; };
    return f;
}

}  // namespace vqs::fuzz
