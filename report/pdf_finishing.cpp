/*
 * Rewrites a PDF held in memory with qpdf. It parses the bytes, sets four document-information
 * entries, optionally swaps RGB pictures for indexed ones, and writes the whole file back with
 * every stream decoded and stored uncompressed. Whatever the library throws while parsing, editing
 * or writing is caught in finishPdf and becomes an empty result with the message in `error`.
 */
#include "report/pdf_finishing.h"

#include "report/pdf_picture_colours.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace vqs {
namespace {

// Returns the trailer's /Info entry when it is a dictionary; otherwise a new empty indirect
// dictionary replaces it in the trailer, so the setters always have somewhere to write.
QPDFObjectHandle documentInformation(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (info.isDictionary()) return info;
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
    return info;
}

void setEntry(QPDFObjectHandle& info, const char* key, const QString& value) {
    // newUnicodeString takes UTF-8 text, which toStdString yields.
    info.replaceKey(key, QPDFObjectHandle::newUnicodeString(value.toStdString()));
}

QByteArray writeUncompressed(QPDF& pdf) {
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Undo the writer's Flate compression too, not only refrain from adding any.
    writer.setDecodeLevel(qpdf_dl_generalized);
    writer.setCompressStreams(false);
    // Object streams would pack objects together, so disabling them keeps each object as a plain
    // object in the output.
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

}  // namespace

std::optional<QByteArray> finishPdf(const QByteArray& bytes, const PdfInformation& information,
                                    QString* error, PdfPictureColours pictures) {
    try {
        QPDF pdf;
        // Warnings are not printed; only a thrown exception makes the call fail.
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("report.pdf", bytes.constData(), static_cast<size_t>(bytes.size()));
        QPDFObjectHandle info = documentInformation(pdf);
        setEntry(info, "/Title", information.title);
        setEntry(info, "/Author", information.author);
        setEntry(info, "/Subject", information.subject);
        setEntry(info, "/Creator", information.creator);
        if (pictures == PdfPictureColours::indexed) indexPdfPictures(pdf);
        return writeUncompressed(pdf);
    } catch (const std::exception& e) {
        // `error` may be null, and then only the empty result tells of the failure.
        if (error) *error = QString::fromLocal8Bit(e.what());
        return std::nullopt;
    }
}

}  // namespace vqs
