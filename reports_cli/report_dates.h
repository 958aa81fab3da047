#pragma once
// The date of a report as the program writes it: the user's short date format at the time of
// the capture. Reports of other machines may carry another format, so a few common numeric
// ones are tried after the user's own; a format given on the command line comes first.

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace vqs {

struct DateReading {
    QString format;  // tried first when not empty, e.g. "dd.MM.yyyy"
    QLocale locale;  // whose short date format comes next
};

// The date, or none when no format reads it. Two-digit years are taken as 2000..2099.
std::optional<QDate> readReportDate(const QString& text, const DateReading& reading);

}  // namespace vqs
