/*
 * Draws the history picture as stacked rows, one per monitor, each a heading strip over two Canvas
 * charts: white luminance on the left and grading on the right. drawMonitor turns a monitor's
 * reports into series, trendChart and luminanceDivision size the axes, trendPicture draws frame,
 * axes and title, and drawSeries adds lines and dots. A report sits at x equal to its index, so
 * points are spaced by order, not by time.
 */
#include "reports_cli/history_plot.h"

#include "charts/canvas.h"
#include "charts/chart_geometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vqs {
namespace {

constexpr int kPlotWidth = 300;
constexpr int kPlotHeight = 140;
constexpr int kMargin = 30;
constexpr int kHeading = 18;  // the monitor's line above its two charts
constexpr QRgb kTrendColour = qRgb(0, 0, 255);
constexpr QRgb kColoursColour = qRgb(0, 128, 0);
constexpr QRgb kFlagColour = qRgb(255, 0, 0);

struct Series {
    std::vector<float> values;  // NaN: no value for that report
    QRgb colour;
};

TGraphConstrains trendChart(int reports, float yMax, int yDivisions, const char* yName) {
    TGraphConstrains chart;
    chart.style = kPrintStyle;
    // With a single report steps would be zero, so max(1, …) keeps an x range of 0..1 and the lone
    // point sits at 0.
    const int steps = std::max(1, reports - 1);
    chart.x = {
        kPlotWidth, kMargin, 0.0f, static_cast<float>(steps), steps, QStringLiteral("report")};
    chart.y = {kPlotHeight, kMargin, 0.0f, yMax, yDivisions, QString::fromLatin1(yName)};
    return chart;
}

// A luminance axis of five whole divisions that leaves room above the largest value.
float luminanceDivision(const MonitorHistory& m) {
    float top = 0.0f;
    for (const HistoryReport& r : m.reports)
        if (r.white) top = std::max(top, r.white->luminance);
    // Example: a top of 250 cd/m² wants 60 per division; the magnitude is 10 and the first nice
    // step of at least 60 is 100, so the axis runs to 500. With no white at all, wanted is 1 and
    // the axis runs 0..5.
    const double wanted = std::max(1.0, top * 1.2 / 5.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(wanted)));
    for (const double nice : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (nice * magnitude >= wanted) return static_cast<float>(nice * magnitude);
    return static_cast<float>(10.0 * magnitude);
}

void drawSeries(Canvas& canvas, const TGraphConstrains& chart, const Series& series,
                const std::vector<Drift>& drifts) {
    canvas.setPenColour(series.colour);
    // drawing is cleared at each NaN, so a report without a white breaks the line instead of
    // joining its neighbours.
    bool drawing = false;
    for (std::size_t i = 0; i < series.values.size(); ++i) {
        const float v = series.values[i];
        if (std::isnan(v)) {
            drawing = false;
            continue;
        }
        const int x = toPixelX(chart, static_cast<float>(i));
        const int y = toPixelY(chart, v);
        if (drawing)
            canvas.lineTo(x, y);
        else
            canvas.moveTo(x, y);
        drawing = true;
    }
    // The dots are drawn in a second pass so they sit on top of the lines; drifts is indexed like
    // values, which relies on one Drift per report.
    canvas.setBrushStyle(BrushStyle::solid);
    for (std::size_t i = 0; i < series.values.size(); ++i) {
        if (std::isnan(series.values[i])) continue;
        // A flagged report is red in every series, even when the flag came from a different
        // measure.
        const QRgb colour = drifts[i].flagged() ? kFlagColour : series.colour;
        canvas.setPenColour(colour);
        canvas.setBrushColour(colour);
        const int x = toPixelX(chart, static_cast<float>(i));
        const int y = toPixelY(chart, series.values[i]);
        canvas.ellipse(x - 3, y - 3, x + 4, y + 4);
    }
}

Canvas trendPicture(const TGraphConstrains& chart, const QString& title, const char* yFormat,
                    float yStep, const std::vector<Series>& series,
                    const std::vector<Drift>& drifts) {
    Canvas canvas(pictureWidth(chart), pictureHeight(chart));
    drawChartFrame(canvas, chart, qRgb(255, 255, 255));
    drawAxis(canvas, horizontalAxis(chart, 1.0f, 2.0f, "%1.0f", 0));
    drawAxis(canvas, verticalAxis(chart, 0.0f, yStep, yFormat, 0));
    canvas.setFontColour(inkColour(chart.style));
    drawChartTitle(canvas, chart, title);
    for (const Series& s : series) drawSeries(canvas, chart, s, drifts);
    return canvas;
}

void drawMonitor(QPainter& painter, int top, const MonitorHistory& m) {
    const int n = static_cast<int>(m.reports.size());
    Series luminance{{}, kTrendColour};
    Series grade1{{}, kTrendColour};
    Series coloursIn{{}, kColoursColour};
    for (const HistoryReport& r : m.reports) {
        luminance.values.push_back(r.white ? r.white->luminance : NAN);
        grade1.values.push_back(r.grading.grade1Percent);
        coloursIn.values.push_back(r.grading.coloursInPercent);
    }
    const float division = luminanceDivision(m);
    // Five divisions of the chosen step set the axis top, matching the five divisions
    // luminanceDivision sizes for.
    const TGraphConstrains lumChart = trendChart(n, 5.0f * division, 5, "cd/m2");
    const TGraphConstrains gradeChart = trendChart(n, 100.0f, 5, "%");
    const Canvas left = trendPicture(lumChart, QStringLiteral("White luminance"), "%4.0f", division,
                                     {luminance}, m.drifts);
    // The grading axis is fixed at 0..100 % with a label every 20.
    const Canvas right =
        trendPicture(gradeChart, QStringLiteral("Grade 1 (blue), EBU colours In (green)"), "%3.0f",
                     20.0f, {grade1, coloursIn}, m.drifts);
    Canvas heading(left.width() + right.width(), kHeading);
    heading.setFontColour(inkColour(kPrintStyle));
    heading.setFontSize(9);
    heading.textOut(kMargin, 2, QStringLiteral("%1  \"%2\"").arg(m.serial, m.name));
    painter.drawImage(QPoint(0, top), heading.image());
    painter.drawImage(QPoint(0, top + kHeading), left.image());
    painter.drawImage(QPoint(left.width(), top + kHeading), right.image());
}

}  // namespace

QImage drawHistoryPlot(const FolderHistory& history) {
    const int shown = std::min<int>(static_cast<int>(history.monitors.size()), kMaxPlottedMonitors);
    // Row height and picture width come from a probe chart that shares its plot size and margin
    // with every chart drawMonitor builds, so one row size fits all monitors.
    const TGraphConstrains probe = trendChart(2, 100.0f, 5, "");
    const int rowHeight = kHeading + pictureHeight(probe);
    // max(1, shown) keeps the image at least one row tall, so with no monitors the output is a
    // blank white picture.
    QImage image(2 * pictureWidth(probe), std::max(1, shown) * rowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < shown; ++i) drawMonitor(painter, i * rowHeight, history.monitors[i]);
    return image;
}

}  // namespace vqs
