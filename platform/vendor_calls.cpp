/*
 * Carries the vendor host's framed protocol over a blocking socket, and looks calls up in the call
 * table. writeFrame puts the length prefix and both parts into one buffer and hands it to
 * writeAll; readFrame reads the prefix, checks it against the frame bounds, then reads exactly
 * that many bytes. Both loops retry on EINTR and stop on any other error or a closed peer.
 */
#include "platform/vendor_calls.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace vqs::vendor {

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE; the send fails instead
        // and false is returned.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool readAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 means the other end closed before the full size arrived.
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::span<const CallInfo> calls() {
    return kCallTable;
}

int callId(std::string_view library, std::string_view symbol) {
    // A linear search: the id is the index of the first entry matching both symbol and library.
    for (std::size_t id = 0; id < kCallTable.size(); ++id)
        if (kCallTable[id].symbol == symbol && kCallTable[id].library == library)
            return static_cast<int>(id);
    return -1;
}

bool writeFrame(int fd, std::span<const char> a, std::span<const char> b) {
    const auto length = static_cast<uint32_t>(a.size() + b.size());
    // One buffer, one send: a frame is never interleaved with another writer's.
    std::string frame(sizeof length, '\0');
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(a.data(), a.size());
    frame.append(b.data(), b.size());
    return writeAll(fd, frame.data(), frame.size());
}

bool readFrame(int fd, std::string& frame) {
    uint32_t length = 0;
    if (!readAll(fd, reinterpret_cast<char*>(&length), sizeof length)) return false;
    // A length under 4 cannot hold the op word, and one over kLongestFrame is refused before
    // resizing, so no prefix can make a larger allocation.
    if (length < sizeof(uint32_t) || length > kLongestFrame) return false;
    frame.resize(length);
    return readAll(fd, frame.data(), length);
}

}  // namespace vqs::vendor
