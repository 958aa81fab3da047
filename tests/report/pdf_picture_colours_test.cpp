// The report's PDF with indexed pictures against the same report with RGB pictures: every page
// renders to the same pixels, each picture carries the palette its colours need, and the
// document information and texts do not change. Beside it, a small PDF of pictures a palette
// cannot hold or that carry transparency.

#include "charts/gallery_report.h"
#include "report/pdf_export.h"
#include "report/pdf_finishing.h"
#include "report/report_filling.h"
#include "tests/report/poppler_tools.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>

namespace vqs {
namespace {

// Returns an empty path when the file cannot be opened or fewer bytes than given are written, so
// callers can test the result with isEmpty() alone.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// Pages of two PDFs compared pixel for pixel at each resolution.
void expectSameRenderings(const QString& expected, const QString& actual,
                          std::initializer_list<int> resolutions) {
    // Each resolution renders both files anew, and every page must match at every resolution
    // listed.
    for (const int dpi : resolutions) {
        const QList<QByteArray> want = renderPages(expected, dpi);
        const QList<QByteArray> got = renderPages(actual, dpi);
        // An empty rendering stops the check here, since two empty page lists would otherwise
        // compare equal and pass with nothing drawn.
        ASSERT_FALSE(want.isEmpty()) << dpi << " dpi";
        ASSERT_EQ(got.size(), want.size()) << dpi << " dpi";
        for (qsizetype page = 0; page < want.size(); ++page) {
            // The count of differing bytes only feeds the failure message and covers the shorter
            // page; a size difference is still caught by the equality below, e.g. sizes 100 and
            // 120 with 3 mismatches in the first 100 read "3 bytes differ, sizes 100 and 120".
            qsizetype differing = 0;
            for (qsizetype i = 0; i < qMin(want[page].size(), got[page].size()); ++i)
                differing += want[page][i] != got[page][i];
            EXPECT_TRUE(want[page] == got[page])
                << "page " << page + 1 << " at " << dpi << " dpi: " << differing
                << " bytes differ, sizes " << want[page].size() << " and " << got[page].size();
        }
    }
}

int colourCount(const QImage& picture) {
    // RGB32 keeps no alpha, so two pixels differing only in opacity count as one colour, and
    // pictures of any source format are counted the same way.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) colours.insert(line[x]);
    }
    return static_cast<int>(colours.size());
}

QStringList described(const QList<ListedImage>& images) {
    QStringList lines;
    for (const ListedImage& image : images) lines << image.describe();
    return lines;
}

// One report exported both ways; laying it out twice takes a moment, so once for all tests.
class ReportBothWays : public ::testing::Test {
  protected:
    // The shared objects live behind static pointers so they are built once before the first test
    // of the suite and deleted in TearDownTestSuite, in the reverse order of their creation.
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        const PatchCatalogue targets = makePatchCatalogue();
        Tcaldaten report = makeGalleryReport(targets);
        // A fixed report date keeps the report's texts the same on every run.
        report.repdate = QStringLiteral("10.12.2026");
        const Tprobevals reading;
        document_ = new ReportDocument(
            fillReport({report, targets, reading, QStringLiteral("7"), QStringLiteral("Grade1"),
                        QStringLiteral("2.35"), false}));
        // The default arguments give the indexed file; only the second export asks for
        // PdfPictureColours::rgb, and both come from the same laid-out document.
        indexed_ = new QString(
            writeFile(*folder_, QStringLiteral("indexed.pdf"), renderReportPdf(*document_)));
        rgb_ = new QString(
            writeFile(*folder_, QStringLiteral("rgb.pdf"),
                      renderReportPdf(*document_, nullptr, {}, PdfPictureColours::rgb)));
    }
    static void TearDownTestSuite() {
        delete rgb_;
        delete indexed_;
        delete document_;
        delete folder_;
    }
    // If either write failed in SetUpTestSuite its path is empty, and each test stops here instead
    // of comparing a missing file.
    void SetUp() override {
        ASSERT_FALSE(indexed_->isEmpty());
        ASSERT_FALSE(rgb_->isEmpty());
    }

    // The pictures as drawn, page after page, as `pdfimages -list` should list them.
    static QStringList expectedPictures(bool indexed) {
        QStringList pictures;
        const auto& pages = document_->layout().pages;
        // Expected rows follow page order and, within a page, the order of its picture fields, the
        // order pdfimages lists them in.
        for (int page = 0; page < kReportPages; ++page) {
            for (const TemplateElement& e : pages[page].elements) {
                if (e.kind != ElementKind::pictureField) continue;
                const QImage picture = document_->picture(e.content);
                const int colours = colourCount(picture);
                ListedImage row{page + 1,         QStringLiteral("image"), picture.width(),
                                picture.height(), QStringLiteral("rgb"),   8};
                // A palette is expected only for the indexed export and at most 256 colours, with
                // 4 bits for up to 16 colours: 12 colours give "index" at 4 bits, 200 give "index"
                // at 8, and 300 stay "rgb" at 8.
                if (indexed && colours <= 256) {
                    row.colour = QStringLiteral("index");
                    row.bitsPerComponent = colours <= 16 ? 4 : 8;
                }
                pictures << row.describe();
            }
        }
        return pictures;
    }

    static QTemporaryDir* folder_;
    static ReportDocument* document_;
    static QString* indexed_;
    static QString* rgb_;
};
QTemporaryDir* ReportBothWays::folder_ = nullptr;
ReportDocument* ReportBothWays::document_ = nullptr;
QString* ReportBothWays::indexed_ = nullptr;
QString* ReportBothWays::rgb_ = nullptr;

TEST_F(ReportBothWays, EveryPageRendersToTheSamePixels) {
    // The RGB file is the reference and the indexed one must match it at 100 and 200 dpi.
    expectSameRenderings(*rgb_, *indexed_, {100, 200});
}

TEST_F(ReportBothWays, PicturesCarryThePaletteTheirColoursNeed) {
    // Lists are compared whole and in order, so an extra, missing or reordered picture fails as
    // well as a wrong colour model.
    EXPECT_EQ(described(listImages(*indexed_)), expectedPictures(true));
    EXPECT_EQ(described(listImages(*rgb_)), expectedPictures(false));
}

TEST_F(ReportBothWays, InformationAndTextsStayTheSame) {
    const auto information = [](const QString& path) {
        QStringList lines = runTool(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'));
        // Dates and the size are of the file, not of the report.
        lines.removeIf([](const QString& line) {
            return line.startsWith(QStringLiteral("CreationDate:")) ||
                   line.startsWith(QStringLiteral("ModDate:")) ||
                   line.startsWith(QStringLiteral("File size:"));
        });
        return lines;
    };
    EXPECT_EQ(information(*indexed_), information(*rgb_));
    const auto text = [](const QString& path) {
        return runTool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), path, QStringLiteral("-")});
    };
    // Without this check, two failed runs would give equal texts and the comparison below would
    // pass.
    EXPECT_NE(text(*rgb_), QStringLiteral("<failed>"));
    EXPECT_EQ(text(*indexed_), text(*rgb_));
}

TEST_F(ReportBothWays, TheFileWeighsAQuarterOrLess) {
    const qint64 indexed = QFile(*indexed_).size();
    const qint64 rgb = QFile(*rgb_).size();
    // The indexed file must be at most a quarter of the RGB one: an RGB file of 400000 bytes
    // allows at most 100000.
    EXPECT_LE(indexed * 4, rgb) << indexed << " against " << rgb << " bytes";
    QFile file(*indexed_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Neither filter name may appear anywhere in the indexed file's bytes.
    EXPECT_FALSE(bytes.contains("/FlateDecode"));
    EXPECT_FALSE(bytes.contains("/DCTDecode"));
}

// Pictures drawn one below the other by Qt's writer, as the report draws them: lossless.
QByteArray pdfOfPictures(const QList<QImage>& pictures) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(96);
        QPainter painter(&writer);
        // This hint keeps Qt's PDF writer from storing the pictures in a lossy form.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        int y = 0;
        for (const QImage& picture : pictures) {
            painter.fillRect(QRect(0, y, picture.width() + 20, picture.height() + 20),
                             QColor(0, 0, 128));  // transparency shows against a dark ground
            painter.drawImage(QPoint(10, y + 10), picture);
            // Each picture takes its height plus 20 of frame and 10 of gap before the next one.
            y += picture.height() + 30;
        }
    }
    return buffer.data();
}

// 300 shades: more than a palette holds.
QImage shades() {
    // Columns 0 to 255 give red 0 to 255 with green 0, and columns 256 to 299 give red 0 to 43
    // with green 1: 300 distinct colours, the same in every row.
    QImage picture(300, 20, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, x / 256, 40));
    return picture;
}

// Four colours, each at another opacity: a soft mask beside the picture.
QImage translucent() {
    // Alphas of 255, 128, 30 and 0 make partial transparency, which needs a soft mask rather than
    // holes alone.
    QImage picture(41, 21, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 255, 30),
                            qRgba(255, 255, 255, 0)};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, colours[(x / 5 + y) % 4]);
    return picture;
}

// Three colours and holes: fully transparent pixels only.
QImage withHoles() {
    QImage picture(33, 17, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 255));
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = y % 3; x < picture.width(); x += 3) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, 1, qRgba(250, 250, 0, 255));
    return picture;
}

TEST(PdfPictureColours, TransparencyAndTooManyColoursFinishToTheSamePixels) {
    QTemporaryDir folder;
    // Both finishes start from the same drawn bytes, so any difference comes from the picture
    // colours alone.
    const QByteArray drawn = pdfOfPictures({shades(), translucent(), withHoles()});
    QString error;
    const std::optional<QByteArray> rgb = finishPdf(drawn, {}, &error, PdfPictureColours::rgb);
    ASSERT_TRUE(rgb.has_value()) << error.toStdString();
    const std::optional<QByteArray> indexed = finishPdf(drawn, {}, &error);
    ASSERT_TRUE(indexed.has_value()) << error.toStdString();
    const QString rgbPath = writeFile(folder, QStringLiteral("rgb.pdf"), *rgb);
    const QString indexedPath = writeFile(folder, QStringLiteral("indexed.pdf"), *indexed);

    const QStringList before = described(listImages(rgbPath));
    const QStringList after = described(listImages(indexedPath));
    // Indexing must add or drop no picture or mask row.
    ASSERT_EQ(after.size(), before.size()) << after.join(QLatin1Char('\n')).toStdString();
    // The 300 shades keep RGB; the two pictures with transparency are expected as 4-bit palettes.
    EXPECT_TRUE(after.contains(QStringLiteral("1:300x20 image rgb 8")))
        << after.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("1:41x21 image index 4")))
        << after.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("1:33x17 image index 4")))
        << after.join(QLatin1Char('\n')).toStdString();
    // Masks stay what they were: the same rows apart from the pictures' colour models.
    for (qsizetype i = 0; i < before.size(); ++i) {
        // Rows without " image " are the masks, and each must stay identical at the same position.
        if (!before[i].contains(QStringLiteral(" image "))) {
            EXPECT_EQ(after[i], before[i]);
        }
    }
    // At least one soft mask must be present in the RGB file, so the mask comparison above checks
    // something.
    EXPECT_GE(before.filter(QStringLiteral("smask")).size(), 1)
        << before.join(QLatin1Char('\n')).toStdString();

    // Rendered at 96 dpi, the drawing resolution, and at 300 dpi.
    expectSameRenderings(rgbPath, indexedPath, {96, 300});
}

}  // namespace
}  // namespace vqs
