#include "reports_cli/report_dates.h"

#include <QStringList>

namespace vqs {
namespace {

// Numeric formats that read one way only; month/day orders with slashes are left to the
// user's locale or an explicit format, as they cannot be told apart.
const QStringList kCommonFormats = {
    QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
    QStringLiteral("dd.MM.yy"),   QStringLiteral("d.M.yy"),     QStringLiteral("yyyy/MM/dd"),
};

bool hasTwoDigitYear(const QString& format) {
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

std::optional<QDate> readAs(const QString& text, const QString& format, const QLocale& locale) {
    QDate date = locale.toDate(text, format);
    if (!date.isValid()) return std::nullopt;
    // Qt reads "yy" as 1900..1999; the program did not exist then.
    if (hasTwoDigitYear(format) && date.year() < 2000) date = date.addYears(100);
    return date;
}

}  // namespace

std::optional<QDate> readReportDate(const QString& text, const DateReading& reading) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QStringList formats;
    if (!reading.format.isEmpty()) formats.append(reading.format);
    formats.append(reading.locale.dateFormat(QLocale::ShortFormat));
    formats.append(kCommonFormats);
    for (const QString& format : formats)
        if (const auto date = readAs(trimmed, format, reading.locale)) return date;
    return std::nullopt;
}

}  // namespace vqs
