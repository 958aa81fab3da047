/*
 * Checks and parses a report file, returning either the parsed report or the first reason to
 * refuse it. The checks run in a fixed order, each returning at once on failure. First the path's
 * kind and readability, then a whole read capped one byte below the parser's buffer, then the
 * file's opening mark, then parseReport, and last a check that every result is finite. When
 * parsing fails, the text is searched again key by key so the reason can name what is missing.
 */
#include "reports_cli/report_input.h"

#include "data/report_file.h"
#include "data/text_narrowing.h"
#include "platform/regular_file.h"

#include <QFileInfo>

#include <cmath>

namespace vqs {
namespace {

constexpr int kLastRequiredSlot = 38;  // EBU15 and the DICOM steps may be missing
constexpr int kMissingKeysNamed = 4;

// The keys a complete report holds, of which the text lacks some; parseReport only says whether.
QStringList missingKeys(const QByteArray& text, const PatchCatalogue& targets) {
    // The four header keys come first, so a missing-key list names them ahead of any patch key.
    QList<QByteArray> keys = {"VQS_DEVSNID", "VQS_DEVNAME", "VQS_REPDATE", "VQS_REPGAMMA"};
    for (int slot = 1; slot <= kLastRequiredSlot; ++slot)
        if (isPatchSlot(slot)) keys.append(narrowText(targets[slot].key));
    QStringList missing;
    for (const QByteArray& key : keys)
        if (!findReportKey(text, text.size(), key)) missing.append(QString::fromLatin1(key));
    return missing;
}

QString damagedReason(const QStringList& missing) {
    // At most four keys are named and the rest are counted. With six missing, the first four are
    // joined and " and 2 more" follows. With three missing, all three are named and nothing is
    // added.
    QString named = missing.mid(0, kMissingKeysNamed).join(QStringLiteral(", "));
    if (missing.size() > kMissingKeysNamed)
        named += QStringLiteral(" and %1 more").arg(missing.size() - kMissingKeysNamed);
    return QStringLiteral("damaged report: %1 missing").arg(named);
}

// Every slot from 1 is checked, not only the required ones. The first slot with a NaN or infinite
// X, Y or Z gives the reason, named by its catalogue key.
std::optional<QString> unusableResult(const Tcaldaten& report, const PatchCatalogue& targets) {
    for (int slot = 1; slot < kPatchSlots; ++slot) {
        const XyzTriple& v = report.xyz[slot];
        if (!std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.Z))
            return QStringLiteral("damaged report: %1 is not a number").arg(targets[slot].key);
    }
    return std::nullopt;
}

// The order of the checks picks the message: a missing path is reported before a folder, and a
// folder before any other non-regular file.
std::optional<QString> notAFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("no such file");
    if (info.isDir()) return QStringLiteral("is a folder, not a report file");
    if (!info.isFile()) return QStringLiteral("is not a regular file");
    if (!info.isReadable()) return QStringLiteral("cannot be read (permission denied)");
    return std::nullopt;
}

}  // namespace

ReportLoad loadReport(const QString& path, const PatchCatalogue& targets) {
    if (const auto why = notAFile(path)) return {std::nullopt, *why};
    // The window's reader keeps one byte of its buffer for the end mark.
    const WholeFile file = readWholeRegularFile(path, kReportTextCapacity - 1);
    // A file over the cap is refused by size, before a missing read result is taken as unreadable.
    if (file.tooLarge)
        return {std::nullopt, QStringLiteral("is larger than a report can be (%1 bytes)")
                                  .arg(kReportTextCapacity - 1)};
    if (!file.bytes) return {std::nullopt, QStringLiteral("cannot be read")};
    const QByteArray& text = *file.bytes;
    if (!startsAsReportFile(text))
        return {std::nullopt,
                QStringLiteral("is no report file (it does not start with \"VQS_FILEID = "
                               "VQS1.0FILE\")")};
    Tcaldaten report;
    // Parsing only reports success, so on failure missingKeys builds the reason from the raw text.
    if (!parseReport(text, text.size(), report, targets))
        return {std::nullopt, damagedReason(missingKeys(text, targets))};
    if (const auto why = unusableResult(report, targets)) return {std::nullopt, *why};
    return {report, QString()};
}

}  // namespace vqs
