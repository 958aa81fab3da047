#pragma once
// Sets what a PDF's document information must say and stores every stream uncompressed, by
// rewriting the file with a PDF library: Qt's writer can set neither. Pictures get a palette
// on the way, which keeps the uncompressed file small without losing a pixel.

#include <QByteArray>
#include <QString>

#include <optional>

namespace vqs {

struct PdfInformation {
    QString title;
    QString author;
    QString subject;
    QString creator;
};

// How pictures are stored: with a palette of their colours where one holds them, or with the
// RGB samples the writer gave (kept for comparing the two).
enum class PdfPictureColours { indexed, rgb };

// The rewritten PDF, or nothing with `error` set when the input is not a PDF the library reads.
std::optional<QByteArray> finishPdf(const QByteArray& pdf, const PdfInformation& information,
                                    QString* error = nullptr,
                                    PdfPictureColours pictures = PdfPictureColours::indexed);

}  // namespace vqs
