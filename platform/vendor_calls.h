#pragma once
// The calls a vendor library host carries: every export of the probe makers' libraries the
// program uses, and the virtual lab's control entries of its stand-ins, which are loaded the same
// way. Each call has a fixed id (the same in the program and in the host, built together), the
// library that exports it, its C signature as a shape, and what the program gets when the host
// cannot answer. Plain C++: the host executable links no Qt.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vqs::vendor {

// The C signatures, one per way of passing arguments over the host's socket.
enum class Shape : uint8_t {
    IntVoid,         // int f()
    IntInt,          // int f(int)
    IntIntIntInt,    // int f(int, int, int)
    MemoryRead,      // int f(int16_t, int, uint8_t[32])
    Scan,            // int f(int, float[2051])
    Write,           // int f(int, const char*, int, int length)
    Read,            // int f(int, char*, int, int capacity)
    U32OutU32,       // uint32_t f(uint32_t*)
    U32Serial,       // uint32_t f(uint32_t, int32_t*, int32_t*)
    U32Open,         // uint32_t f(uint32_t, int32_t*)
    U32I32U32,       // uint32_t f(int32_t, uint32_t)
    U32Measure,      // uint32_t f(int32_t, float, uint16_t, uint8_t)
    U32Status,       // uint32_t f(int32_t, int32_t*)
    U32Xyz,          // uint32_t f(int32_t, int32_t, int32_t, float*, float*, float*)
    U32Spectrum,     // uint32_t f(int32_t, int32_t first, int32_t last, float[last-first+1])
    U32I32,          // uint32_t f(int32_t)
    RadianceSource,  // void f(void (*)(void*, float[401]), void*)
    VoidInt,         // void f(int)
    VoidDouble,      // void f(double)
    VoidVoid,        // void f()
    IntBuffer,       // int f(char*, int capacity)
};

struct CallInfo {
    std::string_view symbol;
    std::string_view library;  // the library name it is looked up in ("qsp72XP")
    Shape shape;
    int64_t failure;  // returned to the driver when the host does not answer
    bool labControl;  // a lab control entry: repeated to a restarted host
    bool resets;      // a lab reset: what was repeated before no longer counts
};

inline constexpr int kRadianceValues = 401;
inline constexpr int kScanValues = 2051;
inline constexpr int kMemoryBlock = 32;
// The longest command text and reply a CS-200 call passes, and the most spectral values a JETI
// call fills: a larger count is cut to it, so no call overruns a buffer on either side.
inline constexpr int kLongestText = 4096;
inline constexpr int kMostSpectralValues = 4096;

// Every call, in id order; the id is the index.
namespace library {
inline constexpr std::string_view kQsp = "qsp72XP";
inline constexpr std::string_view kCs200 = "kmsecs200";
inline constexpr std::string_view kCore = "jeti_core";
inline constexpr std::string_view kRadio = "jeti_radio_ex";
}  // namespace library
inline constexpr int64_t kJetiNoAnswer = 0xFFFF;  // nonzero: an error code no call succeeds with

// A scan that never finishes, a count of none, an error code: what a library says that has no
// answer, so the drivers deliver nothing and go on.
inline constexpr std::array kCallTable = {
    CallInfo{"SWDinit", library::kQsp, Shape::IntVoid, 0, false, false},
    CallInfo{"SWDdevcnt", library::kQsp, Shape::IntVoid, 0, false, false},
    CallInfo{"SWDeeRead", library::kQsp, Shape::MemoryRead, 0, false, false},
    CallInfo{"SWDrate", library::kQsp, Shape::IntInt, 0, false, false},
    CallInfo{"SWDupdate", library::kQsp, Shape::IntIntIntInt, 0, false, false},
    CallInfo{"SWDxtrate", library::kQsp, Shape::IntInt, 0, false, false},
    CallInfo{"SWDscanLV", library::kQsp, Shape::Scan, -1, false, false},
    CallInfo{"SWDclose", library::kQsp, Shape::IntVoid, 0, false, false},
    CallInfo{"get_num", library::kCs200, Shape::IntVoid, 0, false, false},
    CallInfo{"int_usb", library::kCs200, Shape::IntInt, -1, false, false},
    CallInfo{"end_usb", library::kCs200, Shape::IntInt, -1, false, false},
    CallInfo{"write64_usb", library::kCs200, Shape::Write, -1, false, false},
    CallInfo{"read64_usb", library::kCs200, Shape::Read, -1, false, false},
    CallInfo{"JETI_GetNumRadioEx", library::kRadio, Shape::U32OutU32, kJetiNoAnswer, false, false},
    CallInfo{"JETI_GetSerialRadioEx", library::kRadio, Shape::U32Serial, kJetiNoAnswer, false,
             false},
    CallInfo{"JETI_OpenRadioEx", library::kRadio, Shape::U32Open, kJetiNoAnswer, false, false},
    CallInfo{"JETI_SetCycModeConf", library::kCore, Shape::U32I32U32, kJetiNoAnswer, false, false},
    CallInfo{"JETI_SetCycTimeConf", library::kCore, Shape::U32I32U32, kJetiNoAnswer, false, false},
    CallInfo{"JETI_MeasureEx", library::kRadio, Shape::U32Measure, kJetiNoAnswer, false, false},
    CallInfo{"JETI_MeasureStatusEx", library::kRadio, Shape::U32Status, kJetiNoAnswer, false,
             false},
    CallInfo{"JETI_ChromXYZEx", library::kRadio, Shape::U32Xyz, kJetiNoAnswer, false, false},
    CallInfo{"JETI_SpecRadEx", library::kRadio, Shape::U32Spectrum, kJetiNoAnswer, false, false},
    CallInfo{"JETI_CloseDevice", library::kCore, Shape::U32I32, kJetiNoAnswer, false, false},
    CallInfo{"vqsSimQsp720SetRadianceSource", library::kQsp, Shape::RadianceSource, 0, true, false},
    CallInfo{"vqsSimQsp720SetCovered", library::kQsp, Shape::VoidInt, 0, true, false},
    CallInfo{"vqsSimQsp720SetFault", library::kQsp, Shape::VoidInt, 0, true, false},
    CallInfo{"vqsSimQsp720SetTimeScale", library::kQsp, Shape::VoidDouble, 0, true, false},
    CallInfo{"vqsSimQsp720Reset", library::kQsp, Shape::VoidVoid, 0, true, true},
    CallInfo{"vqsSimQsp720FinishedScans", library::kQsp, Shape::IntVoid, 0, false, false},
    CallInfo{"vqsSimCs200SetRadianceSource", library::kCs200, Shape::RadianceSource, 0, true,
             false},
    CallInfo{"vqsSimCs200SetInstruments", library::kCs200, Shape::VoidInt, 0, true, false},
    CallInfo{"vqsSimCs200SetFault", library::kCs200, Shape::VoidInt, 0, true, false},
    CallInfo{"vqsSimCs200SetTimeScale", library::kCs200, Shape::VoidDouble, 0, true, false},
    CallInfo{"vqsSimCs200Reset", library::kCs200, Shape::VoidVoid, 0, true, true},
    CallInfo{"vqsSimCs200CommandLog", library::kCs200, Shape::IntBuffer, 0, false, false},
    CallInfo{"vqsSimJetiSetRadianceSource", library::kCore, Shape::RadianceSource, 0, true, false},
    CallInfo{"vqsSimJetiSetInstruments", library::kCore, Shape::VoidInt, 0, true, false},
    CallInfo{"vqsSimJetiSetFault", library::kCore, Shape::VoidInt, 0, true, false},
    CallInfo{"vqsSimJetiSetTimeScale", library::kCore, Shape::VoidDouble, 0, true, false},
    CallInfo{"vqsSimJetiReset", library::kCore, Shape::VoidVoid, 0, true, true},
    CallInfo{"vqsSimJetiMeasurements", library::kCore, Shape::IntVoid, 0, false, false},
};

std::span<const CallInfo> calls();
// The id of a symbol exported by `library`; -1 when the host does not carry it.
int callId(std::string_view library, std::string_view symbol);

// The framed protocol, all integers in the machine's order (both ends are one build):
// a frame is a 32-bit length and that many bytes; its first 32-bit word says what it is.
enum Op : uint32_t {
    kOpLoad = 1,      // request: library name '\n' path; reply: value 1 and the path loaded
    kOpResolve = 2,   // request: call id; reply: value 1 when the export is there
    kOpCall = 3,      // request: CallRequest and the in-bytes; reply: value and the out-bytes
    kOpReply = 4,     // the answer to any request
    kOpRadiance = 5,  // from the host within a call: the lab's light, please
    kOpLight = 6,     // the answer: 401 floats
};

struct CallRequest {
    uint32_t op = kOpCall;
    uint32_t call = 0;
    int32_t ints[4] = {};
    double real = 0.0;
    uint32_t inBytes = 0;   // bytes that follow: the contents of the pointer argument
    uint32_t outBytes = 0;  // bytes the pointer argument holds (0: a null pointer)
};

struct ReplyHeader {
    uint32_t op = kOpReply;
    uint32_t outBytes = 0;  // bytes that follow
    int64_t value = 0;
};

inline constexpr uint32_t kLongestFrame = 1u << 20;

// Blocking frame transfer for the host; false when the other end is gone.
bool writeFrame(int fd, std::span<const char> a, std::span<const char> b = {});
bool readFrame(int fd, std::string& frame);

}  // namespace vqs::vendor
