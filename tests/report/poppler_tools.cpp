/*
 * Runs poppler's command-line tools as child processes and turns their output into values a test
 * can compare. runTool gives a program's standard output, or the marker "<failed>". listImages
 * parses the rows of `pdfimages -list` into ListedImage records. renderPages renders the pages
 * into a temporary folder and reads the PPM files back in page order. Both helpers go through
 * runTool, so a missing tool, a hang or a failing run ends as an empty list.
 */
#include "tests/report/poppler_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vqs {

// A start failure or a run longer than 60 s makes waitForFinished return false, and a non-zero
// exit also gives "<failed>"; standard error is never read.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString ListedImage::describe() const {
    // The two-argument arg fills %4 and %5 in one step, so page 4, 270x190, "image", "index" and 4
    // bits give "4:270x190 image index 4".
    return QStringLiteral("%1:%2x%3 %4 %5 %6")
        .arg(page)
        .arg(width)
        .arg(height)
        .arg(type, colour)
        .arg(bitsPerComponent);
}

QList<ListedImage> listImages(const QString& pdf) {
    // Two heading lines, then: page num type width height color comp bpc ...
    const QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    QList<ListedImage> images;
    for (const QString& line : lines) {
        // simplified() collapses the column padding to single spaces, so index 1 (num) and 6
        // (comp) are the skipped columns.
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        if (cols.size() < 8) continue;
        images.append(
            {cols[0].toInt(), cols[2], cols[3].toInt(), cols[4].toInt(), cols[5], cols[7].toInt()});
    }
    return images;
}

QList<QByteArray> renderPages(const QString& pdf, int dpi) {
    // The folder and its page files are deleted when this function returns, so every page is read
    // into memory before then.
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    if (runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), pdf,
                                             prefix}) == QStringLiteral("<failed>"))
        return {};
    QList<QByteArray> pages;
    // pdftoppm numbers the pages with as many digits as the last page needs, so name order is
    // page order.
    const QStringList names =
        QDir(folder.path()).entryList({QStringLiteral("page-*.ppm")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        // One unreadable page empties the whole result rather than leaving a gap in the page
        // order.
        if (!file.open(QIODevice::ReadOnly)) return {};
        pages.append(file.readAll());
    }
    return pages;
}

}  // namespace vqs
