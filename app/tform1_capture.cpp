// The capture panel's handlers: single captures and the automatic runs (the capture session
// keeps them), the reaction to a chosen patch, the target gamma and the grading texts.

#include "app/main_window_views.h"
#include "app/patch_list.h"
#include "app/tform1.h"
#include "charts/grading.h"
#include "colour/colour_conversion.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace vqs {

// Stopped, the first readout shows the stored values of the chosen patch.
void MainWindowViews::patchSelected() {
    window_.capture_->moveOn();
    const int p = selectedSlot();
    if (p == kStartSlot) window_.state_.measurementStopped = false;
    if (p == kStopSlot) window_.state_.measurementStopped = true;
    updatePatternWindow();
    if (!window_.state_.measurementStopped || p < 0 || p >= kPatchSlots) {
        window_.valuesStatus->clear();
        return;
    }
    const XyzTriple& stored = window_.state_.workingReport.xyz[p];
    Tprobevals& reading = window_.state_.probe1;
    reading.X = stored.X;
    reading.Y = stored.Y;
    reading.Z = stored.Z;
    convertReading(reading);
    showFirstReading();
    refreshCharts();
    window_.valuesStatus->setText(p == kStopSlot ? QStringLiteral("(Measurment Stopped)")
                                                 : QStringLiteral("Values of ") +
                                                       window_.state_.targets[p].name +
                                                       QStringLiteral(" (Measurment Stopped)"));
}

void TForm1::btnStoreClick() {
    if (!capture_->captureOne()) return;
    views_->patchSelected();
    views_->showTargetValues(views_->selectedSlot());
}

void TForm1::storeAllClick() {
    capture_->captureAll(storeAll->text());
}

void TForm1::storeGreyscalesClick() {
    capture_->captureDicom(storeGreyscales->text());
}

void TForm1::targetGammaChange() {
    state_.settings.targetGamma = targetGamma->currentText();
    views_->redrawGammaPanels();
    views_->replotSpectralPanel();
}

// The state after loading or clearing a report: stopped on "Stop (Show All)". What the status
// line said of the report before is no longer true.
void MainWindowViews::enterStoppedOverview() {
    window_.state_.measurementStopped = true;
    selectSlot(kStopSlot);
    refreshCharts();
    updatePatchLabels(-1);
    window_.capture_->dropNotice();
    window_.valuesStatus->setText(QStringLiteral("(Measurment Stopped)"));
}

void MainWindowViews::showGrading() {
    const GradingTexts texts = gradeReport(window_.state_.workingReport, window_.state_.targets);
    window_.grygrading->setText(texts.greyScale);
    window_.ebucolgrading->setText(texts.colours);
}

}  // namespace vqs
