// lumiquest-vendor-host: loads the probe makers' libraries of one maker in a process of its own,
// so that a library that crashes or hangs takes only this process with it. The program starts
// it with one end of a socket pair as file descriptor 3 and sends framed requests (see
// platform/vendor_calls.h): load a library, resolve an export, call it. Each request gets one
// reply; within a call the host may ask the program for the lab's light first. The host ends
// when the program closes its end, or dies.

#include "platform/vendor_calls.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vqs::vendor {
namespace {

int channel = 3;
std::map<std::string, void*> libraries;  // by library name
std::vector<void*> functions(calls().size(), nullptr);

[[noreturn]] void lostProgram() {
    std::_Exit(0);
}

void reply(int64_t value, std::span<const char> out = {}) {
    ReplyHeader header;
    header.value = value;
    header.outBytes = static_cast<uint32_t>(out.size());
    if (!writeFrame(channel, {reinterpret_cast<const char*>(&header), sizeof header}, out))
        lostProgram();
}

// The stand-ins' light comes from the lab in the program, asked for while their call runs.
void labLight(void*, float* radiance401) {
    const uint32_t op = kOpRadiance;
    if (!writeFrame(channel, {reinterpret_cast<const char*>(&op), sizeof op})) lostProgram();
    std::string frame;
    if (!readFrame(channel, frame)) lostProgram();
    constexpr std::size_t kBytes = sizeof(float) * kRadianceValues;
    uint32_t answer = 0;
    std::memcpy(&answer, frame.data(), sizeof answer);
    if (answer != kOpLight || frame.size() != sizeof answer + kBytes) lostProgram();
    std::memcpy(radiance401, frame.data() + sizeof answer, kBytes);
}

void load(const std::string& request) {
    const std::size_t split = request.find('\n');
    if (split == std::string::npos) return reply(0);
    const std::string name = request.substr(0, split);
    const std::string path = request.substr(split + 1);
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = ::dlerror();
        const std::string text = error != nullptr ? error : "cannot be loaded";
        return reply(0, text);
    }
    libraries[name] = handle;
    link_map* map = nullptr;
    std::string loaded = path;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr &&
        *map->l_name != '\0')
        loaded = map->l_name;
    reply(1, loaded);
}

void resolve(uint32_t id) {
    if (id >= calls().size()) return reply(0);
    const auto library = libraries.find(std::string(calls()[id].library));
    if (library == libraries.end()) return reply(0);
    functions[id] = ::dlsym(library->second, std::string(calls()[id].symbol).c_str());
    reply(functions[id] != nullptr ? 1 : 0);
}

// The pointer argument: the bytes the program sent, room for what it expects back, and a
// margin, aligned for floats; null only where the program passed null.
struct Argument {
    std::vector<uint64_t> words;
    char* bytes() { return reinterpret_cast<char*>(words.data()); }
};

template <typename F>
F as(void* function) {
    return reinterpret_cast<F>(function);
}

int64_t invoke(const CallRequest& r, void* f, char* p) {
    const int32_t* i = r.ints;
    auto* floats = reinterpret_cast<float*>(p);
    auto* words = reinterpret_cast<int32_t*>(p);
    switch (calls()[r.call].shape) {
        case Shape::IntVoid:
            return as<int (*)()>(f)();
        case Shape::IntInt:
            return as<int (*)(int)>(f)(i[0]);
        case Shape::IntIntIntInt:
            return as<int (*)(int, int, int)>(f)(i[0], i[1], i[2]);
        case Shape::MemoryRead:
            return as<int (*)(int16_t, int, uint8_t*)>(f)(static_cast<int16_t>(i[0]), i[1],
                                                          reinterpret_cast<uint8_t*>(p));
        case Shape::Scan:
            return as<int (*)(int, float*)>(f)(i[0], floats);
        case Shape::Write:
        case Shape::Read:
            return as<int (*)(int, char*, int, int)>(f)(i[0], p, i[1], i[2]);
        case Shape::U32OutU32:
            return as<uint32_t (*)(uint32_t*)>(f)(reinterpret_cast<uint32_t*>(p));
        case Shape::U32Serial:
            return as<uint32_t (*)(uint32_t, int32_t*, int32_t*)>(f)(static_cast<uint32_t>(i[0]),
                                                                     words, words + 1);
        case Shape::U32Open:
            return as<uint32_t (*)(uint32_t, int32_t*)>(f)(static_cast<uint32_t>(i[0]), words);
        case Shape::U32I32U32:
            return as<uint32_t (*)(int32_t, uint32_t)>(f)(i[0], static_cast<uint32_t>(i[1]));
        case Shape::U32Measure:
            return as<uint32_t (*)(int32_t, float, uint16_t, uint8_t)>(f)(
                i[0], static_cast<float>(r.real), static_cast<uint16_t>(i[1]),
                static_cast<uint8_t>(i[2]));
        case Shape::U32Status:
            return as<uint32_t (*)(int32_t, int32_t*)>(f)(i[0], words);
        case Shape::U32Xyz:
            return as<uint32_t (*)(int32_t, int32_t, int32_t, float*, float*, float*)>(f)(
                i[0], i[1], i[2], floats, floats + 1, floats + 2);
        case Shape::U32Spectrum:
            return as<uint32_t (*)(int32_t, int32_t, int32_t, float*)>(f)(i[0], i[1], i[2], floats);
        case Shape::U32I32:
            return as<uint32_t (*)(int32_t)>(f)(i[0]);
        case Shape::RadianceSource:
            as<void (*)(void (*)(void*, float*), void*)>(f)(i[0] != 0 ? labLight : nullptr,
                                                            nullptr);
            return 0;
        case Shape::VoidInt:
            as<void (*)(int)>(f)(i[0]);
            return 0;
        case Shape::VoidDouble:
            as<void (*)(double)>(f)(r.real);
            return 0;
        case Shape::VoidVoid:
            as<void (*)()>(f)();
            return 0;
        case Shape::IntBuffer:
            return as<int (*)(char*, int)>(f)(i[1] != 0 ? p : nullptr, i[0]);
    }
    return 0;
}

void call(const std::string& frame) {
    CallRequest r;
    if (frame.size() < sizeof r) return reply(0);
    std::memcpy(&r, frame.data(), sizeof r);
    if (r.call >= calls().size() || functions[r.call] == nullptr ||
        frame.size() != sizeof r + r.inBytes)
        return reply(calls().size() > r.call ? calls()[r.call].failure : 0);
    constexpr std::size_t kMargin = 64;
    Argument argument;
    argument.words.assign((std::max(r.inBytes, r.outBytes) + kMargin) / 8 + 1, 0);
    std::memcpy(argument.bytes(), frame.data() + sizeof r, r.inBytes);
    const int64_t value = invoke(r, functions[r.call], argument.bytes());
    reply(value, {argument.bytes(), r.outBytes});
}

int serve() {
    std::string frame;
    while (readFrame(channel, frame)) {
        uint32_t op = 0;
        std::memcpy(&op, frame.data(), sizeof op);
        const std::string rest = frame.substr(sizeof op);
        switch (op) {
            case kOpLoad:
                load(rest);
                break;
            case kOpResolve: {
                uint32_t id = UINT32_MAX;
                if (rest.size() == sizeof id) std::memcpy(&id, rest.data(), sizeof id);
                resolve(id);
                break;
            }
            case kOpCall:
                call(frame);
                break;
            default:
                return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace vqs::vendor

int main(int argc, char** argv) {
    // A program that ends, however it ends, takes its hosts with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 1) vqs::vendor::channel = std::atoi(argv[1]);
    if (::getppid() == 1) return 0;
    ::signal(SIGPIPE, SIG_IGN);
    return vqs::vendor::serve();
}
