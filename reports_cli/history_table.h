#pragma once
// The history as a table for a reader and as CSV for a spreadsheet.

#include "reports_cli/history.h"

#include <QByteArray>
#include <QTextStream>

namespace vqs {

// One block per monitor; reports whose date could not be read are noted below their block.
void writeHistoryTable(QTextStream& out, const FolderHistory& history, const DriftLimits& limits);

// The CSV's column names, in order.
QStringList historyCsvColumns();

// One line per report, RFC 4180 quoting, CR LF line ends.
QByteArray historyCsv(const FolderHistory& history);

// Why a date could not be read, for the table's notes and the CSV.
QString dateNote(const HistoryReport& report);

}  // namespace vqs
