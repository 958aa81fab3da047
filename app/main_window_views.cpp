/*
 * Passes several calls the sessions make on their view to the window's own update routines or
 * straight to its controls. A changed probe or monitor list refills the selectors or the device
 * grid, an ended save turns btnDownstream back on, and the status line and typed device fields are
 * written or read directly.
 */
#include "app/main_window_views.h"

#include "app/tform1.h"
#include "app/tform2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vqs {

void MainWindowViews::probeListChanged() {
    fillProbeSelectors();
}

void MainWindowViews::monitorListChanged() {
    fillDeviceGrid();
}

void MainWindowViews::saveEnded() {
    window_.btnDownstream->setEnabled(true);
}

void MainWindowViews::showPatchValues(int slot) {
    updatePatchLabels(slot);
}

bool MainWindowViews::showPatternLocally() {
    return updatePatternWindow();
}

bool MainWindowViews::patternWindowShown() const {
    // The pattern window is set only after the main window exists, so the pointer can still be
    // null here.
    return window_.patternWindow_ != nullptr && window_.patternWindow_->isVisible();
}

void MainWindowViews::showStatus(const QString& text) {
    window_.valuesStatus->setText(text);
}

QString MainWindowViews::typedDevname() const {
    return window_.editDevname->text();
}

QString MainWindowViews::typedDevsnid() const {
    return window_.editDevsnid->text();
}

}  // namespace vqs
