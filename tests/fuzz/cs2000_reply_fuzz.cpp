// Whatever an instrument on a serial port sends (noise on the cable, a device that is no
// CS-2000, a reply cut by a buffer wrap), reading it must neither crash nor read outside what
// arrived, and a reading the driver delivers is finite. The input goes two ways:
// - to the driver itself, over a scripted port: the instrument answers each command the driver
//   writes with the next piece of the input (pieces are split at the byte 0x1E), so the
//   driver's own line framing, the 32,766-byte wrap of its buffer, the identification check,
//   the announced measuring time and the time-outs all meet it;
// - line by line through the reply ledger and the reply readers, as the driver feeds them.
#include "platform/serial_link.h"
#include "probes/cs2000_driver.h"
#include "probes/cs2000_replies.h"
#include "probes/cs2000_reply_ledger.h"
#include "tests/fuzz/fuzz_bytes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int kIdentificationLength = 24;
constexpr int kBlockValues = 101;

// The commands of one measurement, as the driver sends them, waiting for the last one.
void sendMeasurementCommands(vqs::Cs2000ReplyLedger& ledger) {
    for (const char* command : {"RMTS,1", "IDDR", "RMTS,0", "RMTS,1", "MEAS,1", "MEDR,1,0,01"})
        ledger.commandSent(command, 0, false);
    ledger.commandSent("MEDR,1,0,02", 0, true);
}

void readAsReply(const uint8_t* line, int size, std::array<uint8_t, vqs::kRxBufferSize>& buffer) {
    const int n = std::min(size, vqs::kRxBufferSize);
    std::memcpy(buffer.data(), line, static_cast<size_t>(n));
    std::fill(buffer.begin() + n, buffer.end(), uint8_t{0});
    vqs::tokeniseReply(buffer, n);
    (void)vqs::replyTokens(buffer, n, 4);
    if (n > kIdentificationLength) (void)vqs::parseIdentification(buffer);
    if (vqs::parseSpectralBlock(buffer, n, kBlockValues).size() > kBlockValues) __builtin_trap();
}

constexpr uint8_t kPieceEnd = 0x1E;
// Ticks the driver runs on after it last took a piece of the input: enough for its answer
// time-out and for the port search to give up.
constexpr int kTicksAfterInput = vqs::kCs2000AnswerTimeoutTicks + 20;
constexpr int kMostTicks = 4000;

// An instrument that answers every write with the next piece of the input, read at the end of
// the tick (as the driver reads), and is gone once the input is used up and read.
class ScriptedPort final : public vqs::SerialPort {
  public:
    explicit ScriptedPort(vqs::fuzz::FuzzBytes& input) : input_(input) {}
    bool write(const QByteArray&) override {
        if (!input_.empty()) due_ += input_.upTo(kPieceEnd);
        return true;
    }
    QByteArray readAvailable() override { return std::exchange(due_, QByteArray()); }
    bool isHealthy() const override { return true; }

  private:
    vqs::fuzz::FuzzBytes& input_;
    QByteArray due_;
};

void expectFinite(float X, float Y, float Z, const vqs::Tsprad& spectrum) {
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) __builtin_trap();
    if (spectrum.count != vqs::kCs2000Samples) __builtin_trap();
    for (int i = 0; i < spectrum.count; ++i)
        if (!std::isfinite(spectrum.values[i])) __builtin_trap();
}

// The measurement ticks as the cycle runs them: replies interpreted, the selected row polled,
// bytes read; the housekeeping once a second.
void driveDriver(const uint8_t* data, size_t size) {
    vqs::fuzz::FuzzBytes input(data, size);
    static const auto probes = std::make_unique<vqs::ProbeList>();
    vqs::resetProbeList(*probes);
    bool logNext = true;
    vqs::Cs2000Driver::Hooks hooks;
    hooks.openPort = [&input](int port) -> std::unique_ptr<vqs::SerialPort> {
        if (port != 1) return nullptr;
        return std::make_unique<ScriptedPort>(input);
    };
    hooks.logMeasurement = [](int, float X, float Y, float Z, const vqs::Cs2000Spectrum&) {
        if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) __builtin_trap();
    };
    vqs::Cs2000Driver driver(*probes, logNext, hooks);
    driver.startSearch(0);
    auto spectrum = std::make_unique<vqs::Tsprad>();
    int quietTicks = 0;
    size_t left = input.left();
    for (int tick = 1; tick <= kMostTicks && quietTicks < kTicksAfterInput; ++tick) {
        driver.interpretReplies();
        float X = 0, Y = 0, Z = 0;
        if (driver.poll(0, X, Y, Z, *spectrum) == 1) expectFinite(X, Y, Z, *spectrum);
        driver.readBytes();
        if (tick % 10 == 0) driver.housekeeping();
        const int32_t count = driver.link().rxCount;
        if (count < 0 || count > vqs::kRxWrapCount) __builtin_trap();
        quietTicks = input.left() == left ? quietTicks + 1 : 0;
        left = input.left();
    }
    driver.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    driveDriver(data, size);
    static std::array<uint8_t, vqs::kRxBufferSize> buffer;
    vqs::Cs2000ReplyLedger ledger;
    sendMeasurementCommands(ledger);
    size_t start = 0;
    for (size_t at = 0; at < size; ++at) {
        if (data[at] != '\n') continue;
        const auto* line = reinterpret_cast<const char*>(data + start);
        const auto length = static_cast<qsizetype>(at + 1 - start);
        (void)ledger.assign(QByteArrayView(line, length), static_cast<int64_t>(start));
        (void)vqs::isOkReply(QByteArrayView(line, length));
        readAsReply(data + start, static_cast<int>(length), buffer);
        start = at + 1;
    }
    if (start < size) readAsReply(data + start, static_cast<int>(size - start), buffer);
    return 0;
}
