// The chart window of the main window: double-clicks and presses that switch the presentation
// of the charts, the two chart buttons shown on the chart under the mouse, the zoom window
// that shows one chart enlarged, and the picture of a chart. What they decide and keep is the
// chart window session's; here are the controls.

#include "app/chart_area.h"
#include "app/main_window_layout.h"
#include "app/main_window_views.h"
#include "app/tform1.h"
#include "app/tform3.h"
#include "app/zoom_icon.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

#include <functional>

namespace vqs {

namespace {

constexpr int kSaveButtonOffset = 41;  // from the chart's right edge to the save button
constexpr int kZoomButtonOffset = 82;
const QString kZoomHint =
    QStringLiteral("Shows this chart enlarged in the zoom window, where it can be resized");
const QString kSaveHint = QStringLiteral("Speichert den aktuellen Me\u00dfwert");

// Watches events of other objects for the window without taking them.
class EventHook final : public QObject {
  public:
    EventHook(QObject* parent, std::function<void(QObject*, QEvent*)> react)
        : QObject(parent), react_(std::move(react)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool mouse =
            type == QEvent::MouseButtonPress || type == QEvent::Enter || type == QEvent::Leave;
        // While the window is taken down it is no main window any more.
        if (mouse && qobject_cast<const TForm1*>(parent()) != nullptr) react_(watched, event);
        return false;
    }

  private:
    std::function<void(QObject*, QEvent*)> react_;
};

}  // namespace

// The session is made here, with the chart controls, so that it exists before the start-up
// sequence creates the charts.
void MainWindowLayout::connectChartWindow(TForm1& form) {
    ChartPresentation presentation{form.state_.xyMode, form.state_.spectralView,
                                   form.state_.rgbView};
    ChartWindowRecords records{form.state_.charts,  presentation,         form.state_.workingReport,
                               form.state_.targets, form.state_.settings, form.state_.probe1,
                               form.state_.probe2};
    ChartWindowView view{
        [&form](const QString& text) { form.views_->tellQuietly(text); },
        [&form] { return form.zoomForm_ != nullptr && form.zoomForm_->isVisible(); },
        [&form] { form.zoomForm_->FormResize(); }};
    form.chartWindow_ = std::make_unique<ChartWindowSession>(
        records,
        ChartWindowServices{form.services_.prompts, form.services_.clock, form.services_.settings,
                            form.trace_},
        std::move(view));

    form.spdBtnZoomIn->setIcon(zoomInIcon());
    form.spdBtnZoomIn->setIconSize(QSize(24, 24));
    form.spdBtnZoomIn->setToolTip(kZoomHint);
    form.spdBtnSave->setIcon(form.style()->standardIcon(QStyle::SP_DialogSaveButton));
    form.spdBtnSave->setToolTip(kSaveHint);
    QObject::connect(form.cieGraph, &ChartArea::doubleClicked, &form, &TForm1::cieGraphDblClick);
    QObject::connect(form.SpectralGraph, &ChartArea::doubleClicked, &form,
                     &TForm1::SpectralGraphDblClick);
    QObject::connect(form.SpectralGraph, &ChartArea::pressed, &form,
                     &TForm1::SpectralGraphMouseDown);
    QObject::connect(form.rgbGraph, &ChartArea::doubleClicked, &form, &TForm1::rgbGraphDblClick);
    const std::pair<ChartArea*, int> charts[] = {{form.cieGraph, kCieTag},
                                                 {form.SpectralGraph, kSpectralTag},
                                                 {form.grayScaleGraph, kGreyScaleTag},
                                                 {form.ebuColorsGraph, kEbuColoursTag},
                                                 {form.rgbGraph, kRgbTag}};
    for (const auto& [area, tag] : charts)
        QObject::connect(area, &ChartArea::entered, &form,
                         [&form, area = area, tag = tag] { form.showChartButtons(tag, area); });
    QObject::connect(form.spdBtnZoomIn, &QToolButton::clicked, &form, &TForm1::spdBtnZoomInClick);
    QObject::connect(form.spdBtnSave, &QToolButton::clicked, &form, &TForm1::spdBtnSaveClick);
    watchChartButtonMouse(form);
}

// The buttons go when the mouse reaches the bare window, and the save button's right button
// asks for the picture size. Leaving a chart for one of its buttons keeps them.
void MainWindowLayout::watchChartButtonMouse(TForm1& form) {
    auto* hook = new EventHook(&form, [&form](QObject* watched, QEvent* event) {
        if (watched == form.spdBtnSave && event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            form.spdBtnSaveMouseDown();
            return;
        }
        if (watched == &form && event->type() == QEvent::Enter) return form.FormMouseEnter();
        if (watched != &form && event->type() == QEvent::Leave) {
            QWidget* under = QApplication::widgetAt(QCursor::pos());
            const QWidget* keep[] = {form.cieGraph,       form.SpectralGraph, form.grayScaleGraph,
                                     form.ebuColorsGraph, form.rgbGraph,      form.spdBtnZoomIn,
                                     form.spdBtnSave};
            for (const QWidget* w : keep)
                if (under != nullptr && (under == w || w->isAncestorOf(under))) return;
            if (under == nullptr || under == &form || form.isAncestorOf(under))
                form.FormMouseEnter();
        }
    });
    form.installEventFilter(hook);
    for (QWidget* w : std::initializer_list<QWidget*>{
             form.cieGraph, form.SpectralGraph, form.grayScaleGraph, form.ebuColorsGraph,
             form.rgbGraph, form.spdBtnZoomIn, form.spdBtnSave})
        w->installEventFilter(hook);
}

// ---- Presentation -------------------------------------------------------------------------

void TForm1::cieGraphDblClick() {
    chartWindow_->toggleXyMode();
    cieGraphPaint();
    views_->refreshCharts();
}

void TForm1::SpectralGraphDblClick() {
    chartWindow_->stepSpectralView(ViewStep::forward, views_->selectedSlot());
    SpectralGraph->update();
}

void TForm1::SpectralGraphMouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return SpectralGraphDblClick();
    if (button != Qt::RightButton) return;
    chartWindow_->stepSpectralView(ViewStep::backward, views_->selectedSlot());
    SpectralGraph->update();
}

void TForm1::rgbGraphDblClick() {
    chartWindow_->stepRgbView();
    rgbGraphPaint();
}

// ---- Chart buttons --------------------------------------------------------------------------

void TForm1::showChartButtons(int tag, QWidget* chart) {
    if (!chartWindow_->showButtonsOn(tag)) return;
    const int right = chart->x() + chart->width();
    spdBtnSave->move(right - kSaveButtonOffset, chart->y());
    spdBtnZoomIn->move(right - kZoomButtonOffset, chart->y());
    for (QToolButton* button : {spdBtnZoomIn, spdBtnSave}) {
        button->show();
        button->raise();
    }
}

void TForm1::hideChartButtons() {
    spdBtnZoomIn->hide();
    spdBtnSave->hide();
    chartWindow_->hideButtons();
}

void TForm1::FormMouseEnter() {
    hideChartButtons();
}

// ---- Zoom window ----------------------------------------------------------------------------

void TForm1::setZoomWindow(TForm3* window) {
    zoomWindow_ = window;
    zoomForm_ = window;
    if (window == nullptr) return;
    window->setHooks({[this](int tag, int width, int height) {
                          const QString caption = chartWindow_->drawZoomChart(
                              tag, width, height, views_->selectedSlot());
                          zoomForm_->PaintBox1->setSurface(&state_.charts.zoom.PaintBox1);
                          return caption;
                      },
                      [this](int tag, const ZoomPlacement& placement) {
                          chartWindow_->zoomWindowClosed(tag, placement);
                      }});
}

void TForm1::spdBtnZoomInClick() {
    if (zoomForm_ == nullptr) return;
    const int tag = chartWindow_->chartButtonTag();
    zoomForm_->setTag(tag);
    if (zoomForm_->isHidden()) zoomForm_->show();
    if (const auto placement = chartWindow_->zoomPlacement(tag)) zoomForm_->place(*placement);
}

// ---- Picture --------------------------------------------------------------------------------

// The right button of the save button: the picture of the chart the buttons are on.
void TForm1::spdBtnSaveMouseDown() {
    chartWindow_->savePicture(views_->selectedSlot());
}

}  // namespace vqs
