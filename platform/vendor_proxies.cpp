/*
 * Turns each call of the call table into a plain function the driver can hold, though the call
 * runs in a host process. Plain function pointers carry no state, so every wrapper is a template
 * instance fixed to one call Id and one copy slot, and finds its host in boundHosts by those two
 * numbers. The wrapper packs the integer and real arguments into a CallRequest and the caller's
 * memory into in and out byte spans, and VendorHost::call fills the out span with what the library
 * left there. bindVendorProxy hands a host a free slot of a call and returns that slot's wrapper;
 * slots are never given back.
 */
#include "platform/vendor_proxies.h"

#include "platform/vendor_host.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <utility>

namespace vqs {

namespace {

using vendor::CallRequest;
using vendor::kCallTable;
using vendor::Shape;

// A few hosts may serve one call at once (a test with the lab's libraries and another folder's).
constexpr int kCopies = 4;
constexpr int kCalls = static_cast<int>(kCallTable.size());

// One row per call and one slot per copy, filled by bindVendorProxy under its mutex. A slot still
// null makes send return the call's failure value without any host.
std::array<std::array<VendorHost*, kCopies>, kCalls> boundHosts{};

// The Id is written into the request here, so the wrappers build requests without it.
template <int Id, int Copy>
int64_t send(CallRequest r, std::span<const char> in = {}, std::span<char> out = {}) {
    r.call = Id;
    VendorHost* host = boundHosts[Id][Copy];
    return host != nullptr ? host->call(r, in, out) : kCallTable[Id].failure;
}

// A null pointer gives an empty span: nothing is sent and nothing is copied back. Three floats,
// for instance, give 12 bytes.
template <typename T>
std::span<char> bytesOf(T* p, std::size_t count) {
    return p != nullptr ? std::span<char>(reinterpret_cast<char*>(p), sizeof(T) * count)
                        : std::span<char>();
}

CallRequest ints(int a = 0, int b = 0, int c = 0) {
    CallRequest r;
    r.ints[0] = a;
    r.ints[1] = b;
    r.ints[2] = c;
    return r;
}

template <int Id, int C>
int intVoid() {
    return static_cast<int>(send<Id, C>({}));
}
template <int Id, int C>
int intInt(int a) {
    return static_cast<int>(send<Id, C>(ints(a)));
}
template <int Id, int C>
int intIntIntInt(int a, int b, int c) {
    return static_cast<int>(send<Id, C>(ints(a, b, c)));
}
template <int Id, int C>
int memoryRead(int16_t device, int address, uint8_t* block) {
    const auto b = bytesOf(block, vendor::kMemoryBlock);
    return static_cast<int>(send<Id, C>(ints(device, address), b, b));
}
template <int Id, int C>
int scan(int device, float* buffer) {
    const auto b = bytesOf(buffer, vendor::kScanValues);
    return static_cast<int>(send<Id, C>(ints(device), b, b));
}
// The command is sent only up to kLongestText bytes, and none when it is null. A negative length
// still reaches the library unchanged in ints[2], but with no bytes.
template <int Id, int C>
int write(int device, const char* command, int mode, int length) {
    const int sent = command != nullptr ? std::clamp(length, 0, vendor::kLongestText) : 0;
    return static_cast<int>(send<Id, C>(ints(device, mode, length < 0 ? length : sent),
                                        {command, static_cast<std::size_t>(sent)}));
}
// The reply buffer is sent both ways, so the library sees its old contents. A negative capacity is
// passed on as given, with an empty buffer.
template <int Id, int C>
int read(int device, char* reply, int mode, int capacity) {
    const int room = std::clamp(capacity, 0, vendor::kLongestText);
    const auto b = bytesOf(reply, static_cast<std::size_t>(room));
    return static_cast<int>(send<Id, C>(ints(device, mode, capacity < 0 ? capacity : room), b, b));
}
template <int Id, int C>
uint32_t u32OutU32(uint32_t* count) {
    const auto b = bytesOf(count, 1);
    return static_cast<uint32_t>(send<Id, C>({}, b, b));
}
// The two out pointers become one contiguous pair, matching the host's words and words + 1. A null
// pointer sends 0 and is not written back.
template <int Id, int C>
uint32_t u32Serial(uint32_t index, int32_t* serial, int32_t* other) {
    int32_t both[2] = {serial ? *serial : 0, other ? *other : 0};
    const auto b = bytesOf(both, 2);
    const auto rc = static_cast<uint32_t>(send<Id, C>(ints(static_cast<int>(index)), b, b));
    if (serial != nullptr) *serial = both[0];
    if (other != nullptr) *other = both[1];
    return rc;
}
template <int Id, int C>
uint32_t u32Open(uint32_t device, int32_t* handle) {
    const auto b = bytesOf(handle, 1);
    return static_cast<uint32_t>(send<Id, C>(ints(static_cast<int>(device)), b, b));
}
template <int Id, int C>
uint32_t u32I32U32(int32_t handle, uint32_t value) {
    return static_cast<uint32_t>(send<Id, C>(ints(handle, static_cast<int>(value))));
}
template <int Id, int C>
uint32_t u32Measure(int32_t handle, float integrationMs, uint16_t averages, uint8_t step) {
    CallRequest r = ints(handle, averages, step);
    r.real = integrationMs;
    return static_cast<uint32_t>(send<Id, C>(r));
}
template <int Id, int C>
uint32_t u32Status(int32_t handle, int32_t* busy) {
    const auto b = bytesOf(busy, 1);
    return static_cast<uint32_t>(send<Id, C>(ints(handle), b, b));
}
// The same packing as u32Serial, with three floats for X, Y and Z.
template <int Id, int C>
uint32_t u32Xyz(int32_t handle, int32_t first, int32_t last, float* X, float* Y, float* Z) {
    float xyz[3] = {X ? *X : 0.0f, Y ? *Y : 0.0f, Z ? *Z : 0.0f};
    const auto b = bytesOf(xyz, 3);
    const auto rc = static_cast<uint32_t>(send<Id, C>(ints(handle, first, last), b, b));
    if (X != nullptr) *X = xyz[0];
    if (Y != nullptr) *Y = xyz[1];
    if (Z != nullptr) *Z = xyz[2];
    return rc;
}
// The count is worked out in 64 bits, so extreme first and last values do not overflow. It is then
// clamped to between 0 and kMostSpectralValues. With first 380 and last 780 it is 401 floats,
// unless that bound is lower; a last below first gives no bytes.
template <int Id, int C>
uint32_t u32Spectrum(int32_t handle, int32_t first, int32_t last, float* values) {
    const int64_t count =
        std::clamp<int64_t>(int64_t{last} - first + 1, 0, vendor::kMostSpectralValues);
    const auto b = bytesOf(values, static_cast<std::size_t>(count));
    return static_cast<uint32_t>(send<Id, C>(ints(handle, first, last), b, b));
}
template <int Id, int C>
uint32_t u32I32(int32_t handle) {
    return static_cast<uint32_t>(send<Id, C>(ints(handle)));
}
// The caller's function pointer means nothing in the host, so only 1 or 0 is sent, and the host
// stands its own callback in for it. The source is stored first, because the library may ask for
// the light while this very call runs.
template <int Id, int C>
void radianceSource(void (*source)(void*, float*), void* context) {
    if (VendorHost* host = boundHosts[Id][C]) host->setLightSource(source, context);
    send<Id, C>(ints(source != nullptr ? 1 : 0));
}
template <int Id, int C>
void voidInt(int value) {
    send<Id, C>(ints(value));
}
template <int Id, int C>
void voidDouble(double value) {
    CallRequest r;
    r.real = value;
    send<Id, C>(r);
}
template <int Id, int C>
void voidVoid() {
    send<Id, C>({});
}
// Without the second integer the host could not tell a null buffer from a capacity of 0, since
// both give an empty span. The room is held to half of kLongestFrame.
template <int Id, int C>
int intBuffer(char* buffer, int capacity) {
    const int room = buffer != nullptr
                         ? std::clamp(capacity, 0, static_cast<int>(vendor::kLongestFrame / 2))
                         : 0;
    const auto b = bytesOf(buffer, static_cast<std::size_t>(room));
    return static_cast<int>(send<Id, C>(ints(room, buffer != nullptr ? 1 : 0), b, b));
}

// The wrapper is chosen at compile time from the call's shape. The final branch serves IntBuffer
// and any shape not named before it.
template <int Id, int C>
QFunctionPointer proxy() {
    constexpr Shape shape = kCallTable[Id].shape;
    auto as = [](auto f) { return reinterpret_cast<QFunctionPointer>(f); };
    if constexpr (shape == Shape::IntVoid)
        return as(&intVoid<Id, C>);
    else if constexpr (shape == Shape::IntInt)
        return as(&intInt<Id, C>);
    else if constexpr (shape == Shape::IntIntIntInt)
        return as(&intIntIntInt<Id, C>);
    else if constexpr (shape == Shape::MemoryRead)
        return as(&memoryRead<Id, C>);
    else if constexpr (shape == Shape::Scan)
        return as(&scan<Id, C>);
    else if constexpr (shape == Shape::Write)
        return as(&write<Id, C>);
    else if constexpr (shape == Shape::Read)
        return as(&read<Id, C>);
    else if constexpr (shape == Shape::U32OutU32)
        return as(&u32OutU32<Id, C>);
    else if constexpr (shape == Shape::U32Serial)
        return as(&u32Serial<Id, C>);
    else if constexpr (shape == Shape::U32Open)
        return as(&u32Open<Id, C>);
    else if constexpr (shape == Shape::U32I32U32)
        return as(&u32I32U32<Id, C>);
    else if constexpr (shape == Shape::U32Measure)
        return as(&u32Measure<Id, C>);
    else if constexpr (shape == Shape::U32Status)
        return as(&u32Status<Id, C>);
    else if constexpr (shape == Shape::U32Xyz)
        return as(&u32Xyz<Id, C>);
    else if constexpr (shape == Shape::U32Spectrum)
        return as(&u32Spectrum<Id, C>);
    else if constexpr (shape == Shape::U32I32)
        return as(&u32I32<Id, C>);
    else if constexpr (shape == Shape::RadianceSource)
        return as(&radianceSource<Id, C>);
    else if constexpr (shape == Shape::VoidInt)
        return as(&voidInt<Id, C>);
    else if constexpr (shape == Shape::VoidDouble)
        return as(&voidDouble<Id, C>);
    else if constexpr (shape == Shape::VoidVoid)
        return as(&voidVoid<Id, C>);
    else
        return as(&intBuffer<Id, C>);
}

// Each entry is a function that returns a wrapper, not the wrapper itself. So
// proxies[call][copy]() yields the wrapper bound to that slot.
template <int... Ids, int... Copies>
constexpr auto table(std::integer_sequence<int, Ids...>, std::integer_sequence<int, Copies...>) {
    auto row = []<int Id>(std::integral_constant<int, Id>) {
        return std::array<QFunctionPointer (*)(), kCopies>{&proxy<Id, Copies>...};
    };
    return std::array<std::array<QFunctionPointer (*)(), kCopies>, kCalls>{
        row(std::integral_constant<int, Ids>{})...};
}

const auto proxies =
    table(std::make_integer_sequence<int, kCalls>{}, std::make_integer_sequence<int, kCopies>{});

}  // namespace

// The slots are tried in order. The first null slot is claimed for this host, and a slot already
// holding it is reused. For example, host A takes slot 0 of a call, host B slot 1, and A asking
// again gets slot 0's wrapper again. With all kCopies slots held by other hosts the result is
// null, which resolve() reports as a lacking export.
QFunctionPointer bindVendorProxy(VendorHost& host, int call) {
    static std::mutex mutex;
    if (call < 0 || call >= kCalls) return nullptr;
    const std::lock_guard lock(mutex);
    auto& hosts = boundHosts[call];
    for (int copy = 0; copy < kCopies; ++copy) {
        if (hosts[copy] == nullptr) hosts[copy] = &host;
        if (hosts[copy] == &host) return proxies[call][copy]();
    }
    return nullptr;
}

}  // namespace vqs
