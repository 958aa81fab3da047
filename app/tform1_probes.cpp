// The probe controls of the main window: the two probe lists, the range and CalScan controls
// and the probe's status line. The probes themselves live in the probe session.

#include "app/main_window_layout.h"
#include "app/main_window_views.h"
#include "app/tform1.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

namespace vqs {

namespace {

constexpr float kDarkScanLuminance = 20.0f;  // cd/m²; at or below it CalScan asks for darkness

const QString kBrightnessScanQuestion = QStringLiteral(
    "For Dark Scan please ensure the probe is darkend. Now Brightness Scan to match all "
    "Brightness Ranges will be performed. Please ensure a save brightness level to avoid "
    "clipping. Press OK if ready for brightness measurement.");
const QString kDarkScanQuestion = QStringLiteral(
    "For Dark Scan please ensure the probe is darkend. Press OK if ready for dark measurement");
const QString kNoDarkScanNeeded = QStringLiteral("No Dark Scan required for this Device.");
const QString kCalFileFilter = QStringLiteral("QSP CAL-FILE|*.cal|Alle|*.*");

// The mouse on a probe list: entering and leaving it, and a double-click. A press on a closed
// list would open it at once and take the double-click's second press, so the list opens only
// when no second press follows within the double-click time.
class ProbeListWatcher final : public QObject {
  public:
    ProbeListWatcher(QComboBox* list, std::function<void()> entered, std::function<void()> left,
                     std::function<void()> doubleClicked)
        : QObject(list),
          list_(list),
          entered_(std::move(entered)),
          left_(std::move(left)),
          doubleClicked_(std::move(doubleClicked)) {
        popup_.setSingleShot(true);
        popup_.callOnTimeout(list_, [list] { list->showPopup(); });
        list->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != list_) return false;
        switch (event->type()) {
            case QEvent::Enter:
                entered_();
                break;
            case QEvent::Leave:
                left_();
                break;
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
                popup_.start(QApplication::doubleClickInterval());
                return true;
            case QEvent::MouseButtonDblClick:
                popup_.stop();
                doubleClicked_();
                return true;
            default:
                break;
        }
        return false;
    }

  private:
    QComboBox* list_;
    std::function<void()> entered_, left_, doubleClicked_;
    QTimer popup_;
};

QColor statusColour(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

void MainWindowViews::fillProbeSelectors() {
    window_.trace_.record("fillProbeSelectors");
    const QSignalBlocker quietFirst(window_.firstSM);
    const QSignalBlocker quietSecond(window_.scndSM);
    const QStringList names = window_.probes_->probeNames();
    window_.firstSM->clear();
    window_.firstSM->addItems(names);
    window_.scndSM->clear();
    window_.scndSM->addItem(QStringLiteral("none"));
    window_.scndSM->addItems(names);
    window_.firstSM->setCurrentIndex(0);
    window_.scndSM->setCurrentIndex(0);
}

void MainWindowViews::updateProbeControls(int position) {
    window_.trace_.record(position == 0 ? "updateProbeControls(0)" : "updateProbeControls(1)");
    QPushButton* calScan = position == 0 ? window_.firstSMdark : window_.secondSMDark;
    QComboBox* range = position == 0 ? window_.firstSMRange : window_.scndSMRange;
    const int row =
        position == 0 ? window_.firstSM->currentIndex() : window_.scndSM->currentIndex() - 1;
    const ProbeControls controls = window_.probes_->controlsFor(row);
    calScan->setEnabled(controls.calScan);
    range->setEnabled(controls.range);
    const QSignalBlocker quiet(range);
    range->setCurrentIndex(controls.rangeIndex);
}

void TForm1::firstSMChange() {
    views_->updateProbeControls(0);
}

void TForm1::scndSMChange() {
    views_->updateProbeControls(1);
}

// ---- Ranges, calibration scans, calibration file, status line -------------------------------

void MainWindowLayout::watchProbeControls(TForm1& form) {
    QObject::connect(form.firstSMRange, &QComboBox::activated, &form, &TForm1::firstSMRangeChange);
    QObject::connect(form.scndSMRange, &QComboBox::activated, &form, &TForm1::scndSMRangeChange);
    QObject::connect(form.firstSMdark, &QPushButton::clicked, &form, &TForm1::firstSMdarkClick);
    QObject::connect(form.secondSMDark, &QPushButton::clicked, &form, &TForm1::secondSMDarkClick);
    new ProbeListWatcher(
        form.firstSM, [&form] { form.firstSMMouseEnter(); }, [&form] { form.firstSMMouseLeave(); },
        [&form] { form.firstSMDblClick(); });
    new ProbeListWatcher(
        form.scndSM, [&form] { form.scndSMMouseEnter(); }, [&form] { form.scndSMMouseLeave(); },
        [&form] { form.scndSMDblClick(); });
}

void TForm1::firstSMRangeChange() {
    probes_->setUserRange(firstSM->currentIndex(), firstSMRange->currentIndex());
}

void TForm1::scndSMRangeChange() {
    probes_->setUserRange(scndSM->currentIndex() - 1, scndSMRange->currentIndex());
}

void TForm1::firstSMdarkClick() {
    const int row = firstSM->currentIndex();
    if (row >= 0) probes_->requestCalScan(row);
}

void TForm1::secondSMDarkClick() {
    const int row = scndSM->currentIndex() - 1;
    if (row >= 0) probes_->requestCalScan(row);
}

void TForm1::firstSMDblClick() {
    probes_->chooseCalFile(firstSM->currentIndex());
}

void TForm1::scndSMDblClick() {
    probes_->chooseCalFile(scndSM->currentIndex() - 1);
}

void TForm1::firstSMMouseEnter() {
    views_->showProbeStatus(firstSM->currentIndex());
}

void TForm1::scndSMMouseEnter() {
    views_->showProbeStatus(scndSM->currentIndex() - 1);
}

void MainWindowViews::showProbeStatus(int row) {
    const std::optional<ProbeStatusLine> status = window_.probes_->statusLine(row);
    if (!status) return;
    // A library's path can make the text longer than its line: the middle gives way, so the
    // probe and the end of the message stay in view, and the hint holds it whole.
    QLabel& line = *window_.commonmsg;
    line.setText(line.fontMetrics().elidedText(status->text, Qt::ElideMiddle, line.width()));
    line.setToolTip(status->text);
    setLabelColour(&line, statusColour(status->colour));
}

void TForm1::firstSMMouseLeave() {
    commonmsg->clear();
    commonmsg->setToolTip(QString());
    setLabelColour(commonmsg, Qt::white);
}

void TForm1::scndSMMouseLeave() {
    firstSMMouseLeave();
}

}  // namespace vqs
