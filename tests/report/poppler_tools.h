#pragma once
// A PDF read back with poppler's command-line tools, as a reader's viewer would see it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vqs {

// The program's standard output, or "<failed>" when it cannot run or fails.
QString runTool(const QString& program, const QStringList& arguments);

// One row of `pdfimages -list`: the pictures and their soft masks in drawing order.
struct ListedImage {
    int page = 0;
    QString type;  // "image", "smask", "mask"
    int width = 0;
    int height = 0;
    QString colour;  // "rgb", "index", "gray"
    int bitsPerComponent = 0;
    QString describe() const;  // "4:270x190 image index 4", for readable failures
};
QList<ListedImage> listImages(const QString& pdf);

// Every page rendered by pdftoppm at `dpi` as PPM bytes; empty when rendering fails.
QList<QByteArray> renderPages(const QString& pdf, int dpi);

}  // namespace vqs
