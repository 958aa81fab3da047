#pragma once
// The process that runs a probe maker's libraries for the program (lumiquest-vendor-host, see
// platform/vendor_host_main.cpp). One host serves the libraries of one maker found in one
// folder, for the whole process: the driver and, in the virtual lab, the stand-in's controls
// reach the same library state through it. Calls wait for their answer at most kCallLimitMs;
// a host that does not answer in time is ended, one that ends by itself is seen at the call it
// ended in. Either way the call gives the driver the library's "no answer" value at once, the
// host is started again in the background (its libraries loaded, exports resolved, the lab's
// controls repeated) and takes calls again after a pause; after kMostRestarts restarts it is
// given up for the rest of the run. What happened stays told: a restarted host has lost what
// the driver opened in the library.

#include "platform/vendor_calls.h"

#include <QString>

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace vqs {

inline constexpr char kVendorHostVariable[] = "VQS_VENDOR_HOST";
inline constexpr char kVendorHostName[] = "lumiquest-vendor-host";
inline constexpr int kCallLimitMs = 250;
inline constexpr int kLoadLimitMs = 5000;
inline constexpr int kRestartPauseMs = 1000;
inline constexpr int kMostRestarts = 3;

enum class VendorHostFault { None, NotResponding, StoppedWorking, GivenUp };

struct VendorHostIncident {
    VendorHostFault fault = VendorHostFault::None;
    QString library;  // the name of the library whose call it happened in
    int restarts = 0;
};

class VendorHost {
  public:
    // The host of the maker `name` belongs to ("jeti_core" and "jeti_radio_ex" share one) for
    // libraries found in `folder` (empty: the system's search); started at its first load.
    static VendorHost& of(const QString& name, const QString& folder);
    // The executable: $VQS_VENDOR_HOST, else beside the libraries of the program
    // (<exe>/../lib/lumiquest), beside the program, or where the build put it.
    static QString executable();

    VendorHost(const VendorHost&) = delete;
    VendorHost& operator=(const VendorHost&) = delete;
    ~VendorHost();

    // Loads library `name` from `path` in the host: the file loaded, or the reason it was not.
    std::optional<QString> load(const QString& name, const QString& path, QString& why);
    bool resolve(int call);
    // One call: its value and the bytes the library left in `out`; the call's failure value,
    // with `out` untouched, when the host does not answer.
    int64_t call(vendor::CallRequest request, std::span<const char> in, std::span<char> out);
    void setLightSource(void (*source)(void*, float*), void* context);
    VendorHostIncident incident() const;

  private:
    VendorHost() = default;
    bool spawn();
    void startAgain();
    void fail(VendorHostFault fault, int call);
    bool sendFrame(std::span<const char> a, std::span<const char> b = {});
    enum class Wait { Got, TimedOut, Ended };
    Wait nextFrame(int64_t deadlineMs, std::string& frame);
    bool startRepliesIn();
    bool usable();

    mutable std::mutex mutex_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string inbox_;
    std::vector<std::pair<QString, QString>> libraries_;  // name, path, in load order
    std::vector<int> resolved_;
    std::vector<std::pair<int, std::string>> labControls_;  // call, request frame
    int startReplies_ = 0;                                  // replies owed to a restart's requests
    int64_t startedMs_ = 0;
    int64_t quietUntilMs_ = 0;
    VendorHostIncident incident_;
    void (*lightSource_)(void*, float*) = nullptr;
    void* lightContext_ = nullptr;
};

}  // namespace vqs
