/*
 * Writes a report as CR LF ended "KEY = value" lines of narrowed text and reads such text back,
 * whether from a file or from a monitor's reply, by finding each key at the start of a line.
 * reportText and writeReportFile produce the file. isReportFile checks its first line, and
 * readReportFile and parseReport fill a Tcaldaten from it. scanReportDir turns each report file of
 * a directory into a monitor record. Lookups stop at the text's first zero byte and at the
 * caller's length, so a partly filled buffer reads like a shorter text.
 */
#include "data/report_file.h"

#include "data/text_narrowing.h"
#include "platform/c_number.h"
#include "platform/regular_file.h"

#include <QDir>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace vqs {

namespace {

const QByteArray kFileIdKey = QByteArrayLiteral("VQS_FILEID");
const QByteArray kFileIdValue = QByteArrayLiteral("VQS1.0FILE");
constexpr int kLastRequiredSlot = 38;  // EBU15 and the DICOM steps may be missing

QByteArray textLine(const char* key, const QString& value) {
    // The spaces around "=" give the form findReportKey tries first.
    return QByteArray(key) + " = " + narrowText(value) + "\r\n";
}

QByteArray resultLine(const Ttarget& target, const XyzTriple& xyz) {
    // Three decimals each, so a Y of 120.5 is written "120.500".
    return narrowText(target.key) + " = " + formatCFixed(xyz.X, 3) + ' ' + formatCFixed(xyz.Y, 3) +
           ' ' + formatCFixed(xyz.Z, 3) + "\r\n";
}

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// "%s": skips white space, then takes the run of non-white bytes.
QByteArray scanWord(const QByteArray& text, qsizetype& at) {
    while (at < text.size() && isWhite(text[at])) ++at;
    const qsizetype start = at;
    while (at < text.size() && !isWhite(text[at]) && text[at] != '\0') ++at;
    return text.mid(start, at - start);
}

// The text ends at its first zero byte, as the reader's zeroed buffer has it.
qsizetype textEnd(const QByteArray& text) {
    const qsizetype zero = text.indexOf('\0');
    return zero < 0 ? text.size() : zero;
}

bool endsValue(char c) {
    // The unsigned cast makes bytes of 0x80 and above compare as large; as signed chars they would
    // be negative.
    return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80;
}

void readTriple(const QByteArray& text, qsizetype start, XyzTriple& xyz) {
    // rest ends at the zero byte, so reading a number never runs past the text.
    std::string_view rest(text.constData() + start, textEnd(text) - start);
    for (float* field : {&xyz.X, &xyz.Y, &xyz.Z}) {
        // When a number cannot be read, the fields not yet reached keep what they held.
        const auto number = readCNumber(rest);
        // Beyond the float range is no result: it would be an infinite one.
        if (!number || std::abs(number->value) > std::numeric_limits<float>::max()) return;
        *field = static_cast<float>(number->value);
        // Advances past what the number used, so the next field reads the following number.
        rest.remove_prefix(number->consumed);
    }
}

}  // namespace

QString reportFileName(const Tcaldaten& report) {
    // The name is narrowed as a whole, so a folder separator in any of the three texts becomes
    // "-".
    return narrowFileName(QStringLiteral("VQSREPORT_") + report.devsnid + u'_' + report.devname +
                          u'_' + report.repdate + QStringLiteral(".txt"));
}

QString reportFilePath(const QString& directory, const Tcaldaten& report) {
    return QDir(directory).filePath(reportFileName(report));
}

QByteArray reportText(const Tcaldaten& report, const PatchCatalogue& targets) {
    QByteArray text = kFileIdKey + " = " + kFileIdValue + "\r\n";
    text += textLine("VQS_DEVSNID", report.devsnid);
    text += textLine("VQS_DEVNAME", report.devname);
    text += textLine("VQS_REPDATE", report.repdate);
    text += textLine("VQS_REPGAMMA", report.repgamma);
    // Slot 0 gets no line; isPatchSlot picks which of the later slots are written, in slot order.
    for (int slot = 1; slot < kPatchSlots; ++slot)
        if (isPatchSlot(slot)) text += resultLine(targets[slot], report.xyz[slot]);
    return text;
}

FileWriteResult writeReportFile(const QString& directory, const Tcaldaten& report,
                                const PatchCatalogue& targets) {
    return writeFileAtomically(reportFilePath(directory, report), reportText(report, targets));
}

bool isReportFile(const QString& path) {
    // At most 4096 bytes are read, as only the identifying line is checked.
    const auto head = readRegularFile(path, 4096);
    return head && startsAsReportFile(*head);
}

bool startsAsReportFile(const QByteArray& head) {
    qsizetype at = 0;
    if (scanWord(head, at) != kFileIdKey) return false;
    while (at < head.size() && isWhite(head[at])) ++at;
    if (at >= head.size() || head[at] != '=') return false;
    ++at;
    // scanWord skips white space after "=", so "VQS_FILEID =VQS1.0FILE" passes, while a value of
    // "VQS1.0FILEX" does not.
    return scanWord(head, at) == kFileIdValue;
}

void readReportFile(const QString& path, Tcaldaten& target, const PatchCatalogue& targets) {
    // Longer files are read as far as the buffer reaches; keys past it count as missing.
    // One byte of the buffer stays free for the end mark.
    const auto text = readRegularFile(path, kReportTextCapacity - 1);
    if (!text) return;
    // length is the whole size read, so any key found in the text counts.
    parseReport(*text, text->size(), target, targets);
}

namespace {

// The first occurrence of `pattern` that begins a line. A key elsewhere is part of a value (a
// monitor's name may spell one) and must not be read as that key.
std::size_t findAtLineStart(std::string_view all, const std::string& pattern) {
    // Searching on from at + 1 passes an occurrence inside a line and goes on to later ones.
    for (std::size_t at = all.find(pattern); at != std::string_view::npos;
         at = all.find(pattern, at + 1))
        if (at == 0 || all[at - 1] == '\n' || all[at - 1] == '\r') return at;
    return std::string_view::npos;
}

}  // namespace

std::optional<qsizetype> findReportKey(const QByteArray& text, qsizetype length,
                                       const QByteArray& key) {
    const std::string_view all(text.constData(), textEnd(text));
    const std::string name = key.toStdString();
    // The name with " =" or "=" right after it cannot match a longer key that merely starts with
    // the same letters.
    std::size_t at = findAtLineStart(all, name + " =");
    if (at == std::string_view::npos) at = findAtLineStart(all, name + "=");
    // length limits only where a key may start; its value may run past it.
    if (at == std::string_view::npos || static_cast<qsizetype>(at) >= length) return std::nullopt;
    while (at < all.size() && all[at] != '=' && !endsValue(all[at])) ++at;
    if (at >= all.size() || all[at] != '=') return std::nullopt;
    ++at;
    while (at < all.size() && all[at] == ' ') ++at;
    // A value with no line end after it is not read, so one cut off at the end of a full buffer
    // counts as missing.
    if (all.find_first_of("\r\n", at) == std::string_view::npos) return std::nullopt;
    return static_cast<qsizetype>(at);
}

QString reportTextValue(const QByteArray& text, qsizetype start) {
    qsizetype end = start;
    while (end < text.size() && !endsValue(text[end])) ++end;
    // fromLatin1 maps each byte to one character, and only bytes below 0x80 reach it here.
    return QString::fromLatin1(text.mid(start, end - start));
}

bool parseReport(const QByteArray& text, qsizetype length, Tcaldaten& target,
                 const PatchCatalogue& targets) {
    bool complete = true;
    const std::array<std::pair<const char*, QString*>, 4> texts = {{
        {"VQS_DEVSNID", &target.devsnid},
        {"VQS_DEVNAME", &target.devname},
        {"VQS_REPDATE", &target.repdate},
        {"VQS_REPGAMMA", &target.repgamma},
    }};
    // A missing text leaves its field as it was and marks the report incomplete, but the other
    // keys are still read.
    for (const auto& [key, field] : texts) {
        const auto start = findReportKey(text, length, key);
        if (start)
            *field = reportTextValue(text, *start);
        else
            complete = false;
    }
    for (int slot = 1; slot < kPatchSlots; ++slot) {
        // Each slot's key is its catalogue key narrowed the way reportText writes it, so saved
        // files read back.
        const auto start = findReportKey(text, length, narrowText(targets[slot].key));
        // A later slot that is missing is no fault and keeps its old values.
        if (start)
            readTriple(text, *start, target.xyz[slot]);
        else if (slot <= kLastRequiredSlot)
            complete = false;
    }
    return complete;
}

void scanReportDir(const QString& directory, MonitorList& monitors, const PatchCatalogue& targets) {
    // New records go after the used ones, from the first empty slot, which keeps the list packed.
    int next = usedMonitorCount(monitors);
    const QDir dir(directory);
    const QStringList names = dir.entryList({QStringLiteral("VQSREPORT_*.txt")}, QDir::Files);
    for (const QString& name : names) {
        // Once all 1000 records are in use, the remaining files are skipped without notice.
        if (next >= kMonitorCapacity) break;
        const QString path = dir.filePath(name);
        if (!isReportFile(path)) continue;
        Tdevices& record = monitors[next++];
        record = Tdevices{};
        record.sourceType = kSourceFile;
        record.source = path;
        // A file with keys missing still becomes a record, since the completeness result is not
        // used here; the missing fields stay as the cleared record had them.
        readReportFile(path, record.report, targets);
    }
    // Positions are given once, after the whole scan, not per file.
    sortMonitors(monitors);
}

}  // namespace vqs
