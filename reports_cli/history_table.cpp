/*
 * Formats a FolderHistory for output. writeHistoryTable prints fixed-width text: per monitor, a
 * heading, a row per report and notes for undated reports, followed by a count of flagged reports.
 * historyCsv builds the same rows as UTF-8 CSV bytes. Both walk reports and drifts by one index,
 * and csvRow's cells must stay in the order of historyCsvColumns.
 */
#include "reports_cli/history_table.h"

#include <QDir>
#include <QFileInfo>

namespace vqs {
namespace {

// A missing value gives an empty string, which the table pads and the CSV leaves as an empty cell.
QString number(std::optional<float> value, int decimals) {
    return value ? QString::number(*value, 'f', decimals) : QString();
}

// A missing change is shown as "-", and zero gets a "+" like any gain, so no change prints as
// "+0.0%".
QString change(std::optional<float> value, int decimals, const char* unit = "") {
    if (!value) return QStringLiteral("-");
    return (*value >= 0.0f ? QStringLiteral("+") : QString()) +
           QString::number(*value, 'f', decimals) + QString::fromLatin1(unit);
}

// Rounded to a whole percent in the table; the CSV keeps two decimals.
QString percent(float value) {
    return QString::number(value, 'f', 0) + QLatin1Char('%');
}

// An unreadable date shows the report's own text in parentheses, and its note is printed below the
// block.
QString dateCell(const HistoryReport& r) {
    return r.date ? r.date->toString(Qt::ISODate) : QStringLiteral("(%1)").arg(r.report.repdate);
}

std::optional<float> whiteValue(const HistoryReport& r, float WhiteReading::*field) {
    if (!r.white) return std::nullopt;
    return (*r.white).*field;
}

void writeRow(QTextStream& out, const HistoryReport& r, const Drift& d, bool baseline) {
    // The baseline row shows "base" in the three change columns instead of its comparison with
    // itself.
    const QString base = QStringLiteral("base");
    // These widths must match the header literal in writeHistoryTable, or the columns slide apart.
    out << "  " << dateCell(r).leftJustified(12)
        << number(whiteValue(r, &WhiteReading::luminance), 2).rightJustified(9)
        << (baseline ? base : change(d.luminancePercent, 1, "%")).rightJustified(9)
        << number(whiteValue(r, &WhiteReading::up), 4).rightJustified(8)
        << number(whiteValue(r, &WhiteReading::vp), 4).rightJustified(8)
        << (baseline ? base : number(d.whiteShift, 4)).rightJustified(8)
        << number(r.gamma, 2).rightJustified(7)
        << (baseline ? base : change(d.gamma, 2)).rightJustified(7)
        << percent(r.grading.grade1Percent).rightJustified(6)
        << percent(r.grading.grade2Percent).rightJustified(6)
        << percent(r.grading.grade3Percent).rightJustified(6)
        << percent(r.grading.coloursInPercent).rightJustified(7) << "  "
        << d.flagNames().join(QLatin1Char(','));
    out << '\n';
}

// Spreadsheets run a cell that starts like a formula; a monitor's name comes from outside.
QString csvText(const QString& text) {
    QString cell = text;
    // Example: a name =A1 becomes '=A1 and, since it now differs from the text, is also written
    // inside double quotes.
    if (!cell.isEmpty() && QStringLiteral("=+-@").contains(cell.front()))
        cell.prepend(QLatin1Char('\''));
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
        cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')) || cell != text) {
        // Quotes inside the cell are doubled before it is wrapped, as CSV quoting requires.
        cell.replace(QLatin1String("\""), QLatin1String("\"\""));
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
    }
    return cell;
}

QStringList csvRow(const MonitorHistory& m, const HistoryReport& r, const Drift& d) {
    const GradingFigures& g = r.grading;
    auto fixed = [](float v, int decimals) { return QString::number(v, 'f', decimals); };
    // Numeric cells skip csvText, so a negative change such as -1.25 stays a number without an
    // apostrophe; flags are joined by spaces, so they need no quotes.
    return {csvText(m.serial),
            csvText(m.name),
            csvText(QFileInfo(r.path).fileName()),
            csvText(r.report.repdate),
            r.date ? r.date->toString(Qt::ISODate) : QString(),
            csvText(dateNote(r)),
            number(whiteValue(r, &WhiteReading::luminance), 3),
            number(d.luminancePercent, 2),
            number(whiteValue(r, &WhiteReading::up), 5),
            number(whiteValue(r, &WhiteReading::vp), 5),
            number(d.whiteShift, 5),
            number(r.gamma, 3),
            number(d.gamma, 3),
            fixed(g.grade1Percent, 2),
            fixed(g.grade2Percent, 2),
            fixed(g.grade3Percent, 2),
            fixed(g.outPercent, 2),
            fixed(g.coloursInPercent, 2),
            fixed(d.grade1, 2),
            fixed(d.grade2, 2),
            fixed(d.grade3, 2),
            fixed(d.coloursIn, 2),
            d.flagNames().join(QLatin1Char(' '))};
}

}  // namespace

QString dateNote(const HistoryReport& report) {
    // An empty note is written for a dated report, leaving the CSV's date_note cell empty.
    if (report.date) return QString();
    return QStringLiteral("date \"%1\" cannot be read; placed by its file time %2")
        .arg(report.report.repdate, report.fileTime.toString(Qt::ISODate));
}

void writeHistoryTable(QTextStream& out, const FolderHistory& history, const DriftLimits& limits) {
    int flagged = 0;
    for (const MonitorHistory& m : history.monitors) {
        out << m.serial << "  \"" << m.name << "\"  " << m.reports.size()
            << (m.reports.size() == 1 ? " report\n" : " reports\n");
        out << "  date           white   change      u'      v'   du'v'  gamma change grade1     2"
               "     3 EBU in  flags\n";
        // Notes are gathered and printed after the rows so they do not break up the columns.
        QStringList notes;
        for (std::size_t i = 0; i < m.reports.size(); ++i) {
            const HistoryReport& r = m.reports[i];
            writeRow(out, r, m.drifts[i], i == 0);
            // flagged counts reports across all monitors; a baseline is flagged only if its
            // comparison with itself sets a flag.
            if (m.drifts[i].flagged()) ++flagged;
            if (!r.date)
                notes.append(QStringLiteral("  note: %1: %2")
                                 .arg(QFileInfo(r.path).fileName(), dateNote(r)));
        }
        for (const QString& note : notes) out << note << '\n';
        out << '\n';
    }
    // The limits come in as a parameter because FolderHistory does not keep them; they should be
    // the ones the drifts were computed with.
    out << history.monitors.size() << " monitors, " << flagged
        << " reports flagged (white luminance beyond " << limits.luminancePercent
        << " %, white point beyond " << limits.whiteShift
        << " in u'v', or a grade fell since the first report)\n";
}

QStringList historyCsvColumns() {
    return {QStringLiteral("serial"),
            QStringLiteral("name"),
            QStringLiteral("file"),
            QStringLiteral("date"),
            QStringLiteral("date_iso"),
            QStringLiteral("date_note"),
            QStringLiteral("white_cd_m2"),
            QStringLiteral("white_change_percent"),
            QStringLiteral("white_u"),
            QStringLiteral("white_v"),
            QStringLiteral("white_shift_uv"),
            QStringLiteral("gamma"),
            QStringLiteral("gamma_change"),
            QStringLiteral("grade1_percent"),
            QStringLiteral("grade2_percent"),
            QStringLiteral("grade3_percent"),
            QStringLiteral("grey_out_percent"),
            QStringLiteral("ebu_in_percent"),
            QStringLiteral("grade1_change"),
            QStringLiteral("grade2_change"),
            QStringLiteral("grade3_change"),
            QStringLiteral("ebu_in_change"),
            QStringLiteral("flags")};
}

QByteArray historyCsv(const FolderHistory& history) {
    // CR LF ends every line, the header included, and toUtf8 adds no byte order mark.
    QByteArray csv = historyCsvColumns().join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const MonitorHistory& m : history.monitors)
        for (std::size_t i = 0; i < m.reports.size(); ++i)
            csv += csvRow(m, m.reports[i], m.drifts[i]).join(QLatin1Char(',')).toUtf8() + "\r\n";
    return csv;
}

}  // namespace vqs
