#pragma once
// A fuzz input handed out piece by piece, as a fake device or library needs it: numbers of any
// type, lengths and runs of bytes from its front. A used-up input gives zeros and empty runs.

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vqs::fuzz {

class FuzzBytes {
  public:
    FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    size_t left() const { return size_ - at_; }

    // The bytes of a value of type T, as a library would leave them in its memory.
    template <typename T>
    T value() {
        T v{};
        const size_t n = std::min(sizeof(T), left());
        std::memcpy(&v, data_ + at_, n);
        at_ += n;
        return v;
    }

    uint8_t byte() { return value<uint8_t>(); }

    // Up to n bytes.
    QByteArray take(size_t n) {
        n = std::min(n, left());
        const QByteArray run(reinterpret_cast<const char*>(data_ + at_), static_cast<qsizetype>(n));
        at_ += n;
        return run;
    }

    // The bytes up to the next `separator` (which is passed over), or the rest.
    QByteArray upTo(uint8_t separator) {
        const auto* end = static_cast<const uint8_t*>(std::memchr(data_ + at_, separator, left()));
        const size_t n = end ? static_cast<size_t>(end - (data_ + at_)) : left();
        QByteArray run = take(n);
        if (end) ++at_;
        return run;
    }

    QByteArray rest() { return take(left()); }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace vqs::fuzz
