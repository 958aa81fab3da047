/*
 * Runs the vendor libraries in a child process reached over a Unix socket pair, one host per
 * library group and folder. Each request sends a frame and waits for one under a deadline; during
 * a call the host may ask for the lab's light, which is answered from the registered source before
 * the reply is read. Loads, resolved calls and lab controls are remembered, so after a failure the
 * host is killed, spawned again and sent them again; their replies are counted in startReplies_
 * and drained before the next call goes out. After kMostRestarts restarts the host is given up and
 * its calls return their table failure value.
 */
#include "platform/vendor_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vqs {

namespace {

using vendor::CallRequest;
using vendor::ReplyHeader;

// The child finds its end of the socket pair on this descriptor, and gets the number as its only
// argument.
constexpr int kHostChannel = 3;

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString group(const QString& name) {
    // All jeti_ libraries share one host, so jeti_core and jeti_radio_ex are loaded into the same
    // process; every other name gets a host of its own.
    return name.startsWith(QLatin1String("jeti_")) ? QStringLiteral("jeti") : name;
}

QString programFolder() {
    // Without a Qt application, the folder is taken from the running executable's link in /proc.
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

// Reads the leading op word; nextFrame hands out only frames of at least 4 bytes.
uint32_t opOf(const std::string& frame) {
    uint32_t op = 0;
    std::memcpy(&op, frame.data(), sizeof op);
    return op;
}

// Request body: the op word, then the library name, a newline and the path, both in the file
// system's encoding.
std::string loadRequest(const QString& name, const QString& path) {
    const uint32_t op = vendor::kOpLoad;
    std::string frame(reinterpret_cast<const char*>(&op), sizeof op);
    frame += QFile::encodeName(name).toStdString() + '\n' + QFile::encodeName(path).toStdString();
    return frame;
}

std::string resolveRequest(int call) {
    const uint32_t words[2] = {vendor::kOpResolve, static_cast<uint32_t>(call)};
    return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

}  // namespace

VendorHost& VendorHost::of(const QString& name, const QString& folder) {
    // Never destroyed: the drivers and the lab may call until the very end of the process; the
    // hosts end with it (their socket closes, and they are told of their parent's end).
    static auto* hosts = new std::vector<std::pair<QString, std::unique_ptr<VendorHost>>>;
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Key: the group and the folder joined by a newline, so jeti_core and jeti_radio_ex from one
    // folder F both give "jeti", newline, F, and share a host.
    const QString key = group(name) + QLatin1Char('\n') + folder;
    for (auto& [hostKey, host] : *hosts)
        if (hostKey == key) return *host;
    // Created without a child; the first load spawns it.
    hosts->emplace_back(key, std::unique_ptr<VendorHost>(new VendorHost));
    return *hosts->back().second;
}

QString VendorHost::executable() {
    // The environment variable overrides the search; next come the installed lib folder beside the
    // program, then the program folder itself, then a build path if one was compiled in.
    const QString named = qEnvironmentVariable(kVendorHostVariable);
    if (!named.isEmpty()) return named;
    const QString folder = programFolder();
    const QString name = QLatin1String(kVendorHostName);
    for (const QString& candidate :
         {QDir::cleanPath(folder + QStringLiteral("/../lib/lumiquest/") + name),
          QDir(folder).filePath(name)})
        if (QFileInfo(candidate).isExecutable()) return candidate;
#ifdef VQS_VENDOR_HOST_BUILD_PATH
    return QStringLiteral(VQS_VENDOR_HOST_BUILD_PATH);
#else
    return QDir(folder).filePath(name);
#endif
}

VendorHost::~VendorHost() {
    if (fd_ >= 0) ::close(fd_);
    // SIGKILL, then waitpid, so the child is reaped before the object goes.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool VendorHost::spawn() {
    int ends[2] = {-1, -1};
    // SOCK_CLOEXEC keeps both ends out of the child; the dup2 file action gives the child its own
    // copy of ends[1] on descriptor 3.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const QByteArray path = QFile::encodeName(executable());
    const QByteArray channel = QByteArray::number(kHostChannel);
    char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(channel.constData()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kHostChannel);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    // The parent closes its copy of the child's end, so that the child's exit reads as end of file
    // on ends[0].
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        std::fprintf(stderr, "lumiquest: the probe library host %s cannot be started: %s\n",
                     path.constData(), std::strerror(failed));
        return false;
    }
    pid_ = pid;
    fd_ = ends[0];
    // A fresh host starts with no leftover bytes and no owed replies; startAgain counts the ones
    // it sends after this.
    inbox_.clear();
    startReplies_ = 0;
    startedMs_ = nowMs();
    return true;
}

std::optional<QString> VendorHost::load(const QString& name, const QString& path, QString& why) {
    const std::lock_guard lock(mutex_);
    if (incident_.fault == VendorHostFault::GivenUp) {
        why = QStringLiteral("its host was given up");
        return std::nullopt;
    }
    if (fd_ < 0 && !spawn()) {
        why = QStringLiteral("the probe library host cannot be started");
        return std::nullopt;
    }
    // While replies to a restart are still owed, the load is refused rather than queued behind
    // them.
    if (!startRepliesIn() && startReplies_ > 0) {
        why = QStringLiteral("its host is starting again");
        return std::nullopt;
    }
    std::string frame;
    // A failed send, a missing or late reply, or a reply of the wrong kind or too short ends the
    // host through fail, which may start it again.
    if (!sendFrame(loadRequest(name, path)) ||
        nextFrame(nowMs() + kLoadLimitMs, frame) != Wait::Got || opOf(frame) != vendor::kOpReply ||
        frame.size() < sizeof(ReplyHeader)) {
        fail(VendorHostFault::StoppedWorking, -1);
        incident_.library = name;
        why = QStringLiteral("its host ended while loading it");
        return std::nullopt;
    }
    ReplyHeader header;
    std::memcpy(&header, frame.data(), sizeof header);
    const QString text = QFile::decodeName(
        QByteArray(frame.data() + sizeof header, static_cast<qsizetype>(header.outBytes)));
    // A value of 0 means the host could not load the library; the text it sent is then the reason.
    if (header.value == 0) {
        why = text;
        return std::nullopt;
    }
    bool known = false;
    // Loading a known name again replaces its path, so a restart loads each library once, from its
    // latest path.
    for (auto& [loadedName, loadedPath] : libraries_)
        if (loadedName == name) {
            loadedPath = path;
            known = true;
        }
    if (!known) libraries_.emplace_back(name, path);
    return text;
}

bool VendorHost::resolve(int call) {
    const std::lock_guard lock(mutex_);
    // Resolving never spawns: it needs a host that a load has started.
    if (fd_ < 0) return false;
    std::string frame;
    if (!sendFrame(resolveRequest(call)) || nextFrame(nowMs() + kLoadLimitMs, frame) != Wait::Got ||
        frame.size() < sizeof(ReplyHeader))
        return false;
    ReplyHeader header;
    std::memcpy(&header, frame.data(), sizeof header);
    if (header.value == 0) return false;
    // Each call is remembered once, to be resolved again after a restart.
    if (std::find(resolved_.begin(), resolved_.end(), call) == resolved_.end())
        resolved_.push_back(call);
    return true;
}

void VendorHost::setLightSource(void (*source)(void*, float*), void* context) {
    const std::lock_guard lock(mutex_);
    lightSource_ = source;
    lightContext_ = context;
}

VendorHostIncident VendorHost::incident() const {
    const std::lock_guard lock(mutex_);
    return incident_;
}

bool VendorHost::sendFrame(std::span<const char> a, std::span<const char> b) {
    return fd_ >= 0 && vendor::writeFrame(fd_, a, b);
}

// The next whole frame, reading what arrives until the deadline.
VendorHost::Wait VendorHost::nextFrame(int64_t deadlineMs, std::string& frame) {
    // Frames already buffered are returned before any read, and bytes past one frame wait in
    // inbox_ for the next call. Example: 10 bytes buffered, a length of 4 and a 4-byte op word
    // first, give that 4-byte frame and leave 2 bytes.
    for (;;) {
        uint32_t length = 0;
        if (inbox_.size() >= sizeof length) {
            std::memcpy(&length, inbox_.data(), sizeof length);
            // A length out of range means the stream can no longer be split into frames, so it
            // counts as the host having ended.
            if (length < sizeof(uint32_t) || length > vendor::kLongestFrame) return Wait::Ended;
            if (inbox_.size() >= sizeof length + length) {
                frame.assign(inbox_, sizeof length, length);
                inbox_.erase(0, sizeof length + length);
                return Wait::Got;
            }
        }
        const int64_t left = deadlineMs - nowMs();
        pollfd watched{fd_, POLLIN, 0};
        // A deadline already passed polls with timeout 0, a check that does not wait;
        // startRepliesIn relies on this.
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<int64_t>(left, 0)));
        if (ready == 0) return Wait::TimedOut;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Wait::Ended;
        }
        char buffer[16384];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Wait::Ended;
        inbox_.append(buffer, static_cast<std::size_t>(got));
    }
}

// The replies owed to a restart, taken as far as they have come without waiting: false while
// some are still owed. A host that has not answered them within its load limit is ended.
bool VendorHost::startRepliesIn() {
    // Replies are counted, not checked: any whole frame pays off one owed reply.
    while (startReplies_ > 0) {
        std::string frame;
        const Wait wait = nextFrame(nowMs(), frame);
        if (wait == Wait::Ended) {
            fail(VendorHostFault::StoppedWorking, -1);
            return false;
        }
        if (wait == Wait::TimedOut) {
            // Only once kLoadLimitMs have passed since the spawn is the host ended as not
            // responding; before that the caller just sees false.
            if (nowMs() - startedMs_ > kLoadLimitMs) fail(VendorHostFault::NotResponding, -1);
            return false;
        }
        ReplyHeader header;
        if (frame.size() >= sizeof header) std::memcpy(&header, frame.data(), sizeof header);
        --startReplies_;
    }
    return true;
}

// Whether a call may go to the host now; a restart that is due happens here.
bool VendorHost::usable() {
    if (incident_.fault == VendorHostFault::GivenUp) return false;
    // During the pause after a restart no call goes out, and the caller gets the failure value.
    if (nowMs() < quietUntilMs_) return false;
    if (fd_ < 0) return false;
    return startRepliesIn();
}

int64_t VendorHost::call(CallRequest request, std::span<const char> in, std::span<char> out) {
    // The id indexes the table without a check, before the lock is taken, so it must be a valid
    // call id.
    const vendor::CallInfo& info = vendor::kCallTable[request.call];
    const std::lock_guard lock(mutex_);
    request.inBytes = static_cast<uint32_t>(in.size());
    request.outBytes = static_cast<uint32_t>(out.size());
    const std::span<const char> head(reinterpret_cast<const char*>(&request), sizeof request);
    // The lab's controls hold for every host that follows: a restarted one is told them again.
    if (info.labControl) {
        // A reset drops every remembered control; then an earlier entry for this same call is
        // replaced, so a restarted host gets the latest value of each control set since the last
        // reset.
        if (info.resets) labControls_.clear();
        std::erase_if(labControls_, [&](const auto& c) { return c.first == int(request.call); });
        std::string frame(head.data(), head.size());
        frame.append(in.data(), in.size());
        labControls_.emplace_back(static_cast<int>(request.call), std::move(frame));
    }
    // Controls are recorded before this check, so one set while the host is paused or restarting
    // still reaches the next host.
    if (!usable()) return info.failure;
    if (!sendFrame(head, in)) {
        fail(VendorHostFault::StoppedWorking, static_cast<int>(request.call));
        return info.failure;
    }
    // One deadline for the whole call, light requests included.
    const int64_t deadline = nowMs() + kCallLimitMs;
    for (;;) {
        std::string frame;
        const Wait wait = nextFrame(deadline, frame);
        if (wait != Wait::Got) {
            fail(wait == Wait::TimedOut ? VendorHostFault::NotResponding
                                        : VendorHostFault::StoppedWorking,
                 static_cast<int>(request.call));
            return info.failure;
        }
        // The host may ask for light any number of times within a call; each request gets 401
        // floats, zeros when no source is set, and the wait for the reply goes on under the same
        // deadline.
        if (opOf(frame) == vendor::kOpRadiance) {
            float light[vendor::kRadianceValues] = {};
            if (lightSource_ != nullptr) lightSource_(lightContext_, light);
            const uint32_t op = vendor::kOpLight;
            sendFrame({reinterpret_cast<const char*>(&op), sizeof op},
                      {reinterpret_cast<const char*>(light), sizeof light});
            continue;
        }
        ReplyHeader header;
        if (frame.size() < sizeof header) {
            fail(VendorHostFault::StoppedWorking, static_cast<int>(request.call));
            return info.failure;
        }
        std::memcpy(&header, frame.data(), sizeof header);
        // Copies the least of the caller's buffer, what the header claims and what the frame
        // holds. Example: out of 64, a header claiming 100 and an 80-byte body give 64 bytes.
        const std::size_t bytes =
            std::min({out.size(), std::size_t{header.outBytes}, frame.size() - sizeof header});
        if (bytes > 0) std::memcpy(out.data(), frame.data() + sizeof header, bytes);
        return header.value;
    }
}

// The host is ended whatever it is doing, and started again unless it has been restarted
// often enough: its calls fail at once until the pause is over.
void VendorHost::fail(VendorHostFault fault, int call) {
    // The library is noted here only when a call is known; load notes it after fail returns.
    if (call >= 0) incident_.library = QString::fromLatin1(vendor::kCallTable[call].library);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    incident_.fault = fault;
    // Restarts are counted over the host's whole life: after kMostRestarts restarts, the next
    // failure gives up with the socket closed, so usable and load refuse from then on.
    if (incident_.restarts >= kMostRestarts) {
        incident_.fault = VendorHostFault::GivenUp;
        std::fprintf(stderr, "lumiquest: probe library %s given up after %d restarts\n",
                     qPrintable(incident_.library), incident_.restarts);
        return;
    }
    ++incident_.restarts;
    // The pause starts before the respawn; calls fail at once until it ends, while startRepliesIn
    // drains the replies to what is sent again.
    quietUntilMs_ = nowMs() + kRestartPauseMs;
    startAgain();
}

// Everything the last host was asked to hold, asked again without waiting for the answers.
void VendorHost::startAgain() {
    // A host that cannot be spawned is given up at once, with no further restarts.
    if (!spawn()) {
        incident_.fault = VendorHostFault::GivenUp;
        return;
    }
    // Libraries are loaded before their calls are resolved, and controls go last; each frame that
    // goes out adds one owed reply.
    for (const auto& [name, path] : libraries_)
        if (sendFrame(loadRequest(name, path))) ++startReplies_;
    for (const int call : resolved_)
        if (sendFrame(resolveRequest(call))) ++startReplies_;
    for (const auto& control : labControls_)
        if (sendFrame(control.second)) ++startReplies_;
}

}  // namespace vqs
