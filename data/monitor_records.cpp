/*
 * Keeps the working report and a fixed list of monitor records whose used slots stay packed at the
 * front, so the first empty slot ends every loop over them. Records arrive by merge or leave by
 * source type. A merge that adds a record, unless told Unsorted, and a removal that dropped one
 * both recompute display positions with sortMonitors, which recordAtRow and nextSelectedDevice
 * then read. Identities are cut to what a report value can carry, so a discovery answer and a
 * report name match.
 */
#include "data/monitor_records.h"

#include "platform/prompter.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <vector>

namespace vqs {

void resetReport(Tcaldaten& report) {
    report = Tcaldaten{};
}

void clearDicomResults(Tcaldaten& report) {
    // Slots below kFirstDicomSlot keep their values, so a DICOM run leaves the other results of
    // the same report intact.
    for (int slot = kFirstDicomSlot; slot <= kLastSlot; ++slot) report.xyz[slot] = XyzTriple{};
}

bool confirmDiscard(Tcaldaten& report, Prompter& prompts) {
    // With nothing unsaved there is nothing to ask, and false lets the caller go on.
    if (report.unsaved == 0) return false;
    const PromptAnswer answer = prompts.message(
        PromptKind::Confirmation, QStringLiteral("Captured Data not saved! Continoue anyway?"),
        PromptButtons::OkCancel);
    // Any answer but Ok abandons the operation and leaves unsaved set, so the next attempt asks
    // again.
    if (answer != PromptAnswer::Ok) return true;
    // Once the operator agreed, the results count as discarded, and a later call does not ask a
    // second time.
    report.unsaved = 0;
    return false;
}

int usedMonitorCount(const MonitorList& list) {
    const auto firstEmpty = std::find_if(
        list.begin(), list.end(), [](const Tdevices& d) { return d.sourceType == kSourceEmpty; });
    // Because used records have no gaps, the index of the first empty slot is their count; a full
    // list has no empty slot and gives end, that is kMonitorCapacity.
    return static_cast<int>(firstEmpty - list.begin());
}

void sortMonitors(MonitorList& list) {
    const int n = usedMonitorCount(list);
    QCollator collator;  // the user's default locale
    // Case-sensitive, so "abc" and "ABC" are ordered by the collator rather than falling through
    // to the next key.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto before = [&](int a, int b) {
        const Tdevices& l = list[a];
        const Tdevices& r = list[b];
        if (const int c = collator.compare(l.report.devsnid, r.report.devsnid); c != 0)
            return c < 0;
        if (const int c = collator.compare(l.report.devname, r.report.devname); c != 0)
            return c < 0;
        // The same monitor seen as a file (1) and on the network (2) gets the file's row first.
        return l.sourceType < r.sourceType;
    };
    // A stable sort gives what picking the smallest remaining record n times gives, with the
    // lower slot winning a tie, in n log n comparisons instead of n squared.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), before);
    // order[k] is the slot ranked k-th. Records stay in their slots and only position changes:
    // serials "B", "A", "C" in slots 0..2 give order 1, 0, 2, so slot 0 gets position 1.
    for (int k = 0; k < n; ++k) list[order[k]].position = k;
}

void removeMonitors(MonitorList& list, int32_t sourceType) {
    // Type 0 marks free slots, which are no records to drop.
    if (sourceType == kSourceEmpty) return;
    bool removed = false;
    // All slots are walked, not only up to the first empty one, because clearing records opens
    // gaps inside the used range.
    for (Tdevices& d : list) {
        if (d.sourceType != sourceType) continue;
        d = Tdevices{};
        removed = true;
    }
    // Move each remaining record down into the lowest free slot; the order stays.
    int free = 0;
    // Example: records A, gap, B, C in slots 0..3; B moves to slot 1, C to slot 2, and free ends
    // at 3, the new count.
    for (int slot = 0; slot < kMonitorCapacity; ++slot) {
        if (list[slot].sourceType == kSourceEmpty) continue;
        if (slot != free) {
            list[free] = std::move(list[slot]);
            // A moved-from record still carries its sourceType, so without this the vacated slot
            // would still count as used.
            list[slot] = Tdevices{};
        }
        ++free;
    }
    // With nothing removed, the positions already stand.
    if (removed) sortMonitors(list);
}

void storeReportInMonitor(MonitorList& list, int index, const Tcaldaten& report) {
    // Out-of-range indexes are ignored; unsaved is not copied, as it means nothing in a record.
    if (index < 0 || index >= kMonitorCapacity) return;
    Tcaldaten& kept = list[index].report;
    kept.repdate = report.repdate;
    kept.repgamma = report.repgamma;
    kept.xyz = report.xyz;
}

namespace {

// A view, not a copy: every discovery answer is compared with every listed monitor.
QStringView comparableView(const QString& text) {
    // Capped at 63 characters first, then cut at the first character a report value ends at. A
    // 70-character ASCII name compares by its first 63, and "Büro" by "B", since ü is 0xFC.
    const QStringView bounded = QStringView(text).left(kIdentityMaxChars);
    const auto end = std::find_if(bounded.begin(), bounded.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() >= 0x80;
    });
    return bounded.left(end - bounded.begin());
}

}  // namespace

QString comparableIdentity(const QString& text) {
    return comparableView(text).toString();
}

bool sameMonitorIdentity(const QString& devsnidA, const QString& devnameA, const QString& devsnidB,
                         const QString& devnameB) {
    return comparableView(devsnidA) == comparableView(devsnidB) &&
           comparableView(devnameA) == comparableView(devnameB);
}

namespace {

// slot is where the merge writes; isNew means it is the first free slot, so the record must be
// cleared and the positions given afresh.
struct MergeTarget {
    int slot;
    bool isNew;
};

// The record with this identity, else the first empty slot; none when the list is full.
std::optional<MergeTarget> findMergeTarget(const MonitorList& list, int32_t sourceType,
                                           const QString& devsnid, const QString& devname) {
    const int n = usedMonitorCount(list);
    // Only a record of the same source type matches, so one monitor seen as a file and on the
    // network stays two records.
    for (int slot = 0; slot < n; ++slot) {
        const Tdevices& d = list[slot];
        if (d.sourceType == sourceType &&
            sameMonitorIdentity(d.report.devsnid, d.report.devname, devsnid, devname))
            return MergeTarget{slot, false};
    }
    // With every slot used, the caller gets nothing to write into rather than an overwrite.
    if (n == kMonitorCapacity) return std::nullopt;
    return MergeTarget{n, true};
}

}  // namespace

MergeResult mergeSerialMonitor(MonitorList& list, const Tcaldaten& parsed) {
    const auto target = findMergeTarget(list, kSourceSerial, parsed.devsnid, parsed.devname);
    if (!target) return MergeResult::ListFull;
    Tdevices& d = list[target->slot];
    // A new slot is cleared first so nothing of an earlier record survives; an update keeps
    // position and pollState.
    if (target->isNew) d = Tdevices{};
    d.sourceType = kSourceSerial;
    d.source = kSerialMonitorSource;
    // The identity is rewritten on an update too: it may differ beyond the 63 compared characters
    // or after a cut character, and the newest spelling is kept.
    d.report.devsnid = parsed.devsnid;
    d.report.devname = parsed.devname;
    d.report.repdate = parsed.repdate;
    d.report.repgamma = parsed.repgamma;
    d.report.xyz = parsed.xyz;
    // An update keeps its identity and so its place in the grid.
    if (!target->isNew) return MergeResult::Updated;
    sortMonitors(list);
    return MergeResult::Added;
}

MergeResult mergeNetworkMonitor(MonitorList& list, int32_t sourceType, const QString& source,
                                const QString& devsnid, const QString& devname,
                                const Tcaldaten* report, MergeOrder order) {
    // A record of type 0 would be an empty slot in the middle of the used ones.
    if (sourceType < kSourceFile || sourceType > kSourceSerial) return MergeResult::None;
    const auto target = findMergeTarget(list, sourceType, devsnid, devname);
    if (!target) return MergeResult::ListFull;
    Tdevices& d = list[target->slot];
    if (target->isNew) d = Tdevices{};
    d.sourceType = sourceType;
    d.source = source;
    d.report.devsnid = devsnid;
    d.report.devname = devname;
    // Without a report the record keeps the results it had, or zeros when it is new.
    if (report) storeReportInMonitor(list, target->slot, *report);
    if (!target->isNew) return MergeResult::Updated;
    // Unsorted leaves the new record at position 0, beside another record's 0, until the caller
    // sorts the batch.
    if (order == MergeOrder::Sorted) sortMonitors(list);
    return MergeResult::Added;
}

bool ListFullNotice::note(MergeResult result, const MonitorList& list) {
    // Any moment with room rearms the notice, so a list that fills again is reported again.
    if (usedMonitorCount(list) < kMonitorCapacity) told_ = false;
    if (result != MergeResult::ListFull || told_) return false;
    told_ = true;
    return true;
}

std::optional<int> recordAtRow(const MonitorList& list, int row) {
    if (row < 1) return std::nullopt;  // the header row
    const int n = usedMonitorCount(list);
    for (int slot = 0; slot < n; ++slot)
        if (list[slot].position == row - 1) return slot;
    return std::nullopt;
}

std::optional<int> nextSelectedDevice(DeviceCursor& cursor, const GridSelection& selection,
                                      const RowLookup& recordOfRow) {
    // The first call starts at topRow, and later calls step one row at a time. With top 2 and
    // bottom 3, the calls give rows 2 and 3, then none from then on.
    if (!cursor.row)
        cursor.row = selection.topRow;
    else if (*cursor.row < selection.bottomRow)
        ++*cursor.row;
    else
        return std::nullopt;
    return recordOfRow(*cursor.row);
}

}  // namespace vqs
