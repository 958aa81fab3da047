// Report files and the device grid: "Save(To File)", "New", "Load", the scan of the report
// directory, and loading a monitor's report by choosing its row.

#include "app/main_window_views.h"
#include "app/tform1.h"
#include "data/device_rows.h"
#include "data/report_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

namespace vqs {

namespace {

const QColor kGridBackground(0x40, 0x40, 0x40);

void setGridBackground(QTableWidget& grid, const QColor& colour) {
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Base, colour);
    grid.setPalette(palette);
}

// A cell that was never set has no item and reads as empty text.
QString cellText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

// What the selected rows show, before the refill moves them.
std::vector<ShownMonitor> selectedMonitors(const QTableWidget& grid) {
    std::vector<ShownMonitor> shown;
    // selectedRows lists a row only when all its columns are selected; selectRows selects whole
    // rows, so the rows it set are found here.
    for (const QModelIndex& index : grid.selectionModel()->selectedRows())
        shown.push_back({cellText(grid, index.row(), 0), cellText(grid, index.row(), 1),
                         cellText(grid, index.row(), 2)});
    return shown;
}

// An existing item is kept and gets new text only when the text differs; a missing item is
// created, and the grid takes ownership of it.
void setCellText(QTableWidget& grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid.item(row, column)) {
        if (item->text() != text) item->setText(text);
        return;
    }
    grid.setItem(row, column, new QTableWidgetItem(text));
}

void selectRows(QTableWidget& grid, const std::vector<int>& rows) {
    QItemSelectionModel& selection = *grid.selectionModel();
    for (const int row : rows) {
        const QModelIndex index = grid.model()->index(row, 0);
        selection.select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The first listed row becomes current without changing the selection, so currentRow
        // points at it. An empty list selects nothing.
        if (row == rows.front()) selection.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
}

}  // namespace

// Grid row r shows the record at position r - 1; Qt's header is the grid's row 0. Monitors come
// and go while the operator works in the grid (a facility's discovery and report query refill
// it every few ticks): the selected monitors stay selected and the view stays where it was.
void MainWindowViews::fillDeviceGrid() {
    window_.trace_.record("fillDeviceGrid");
    window_.StringGrid1->setColumnWidth(0, 60);
    window_.StringGrid1->setColumnWidth(1, 150);
    window_.StringGrid1->setColumnWidth(2, 90);
    window_.StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("SN/ID"), QStringLiteral("Gerät"), QStringLiteral("Source")});
    const MonitorList& monitors = *window_.state_.monitors;
    const std::vector<ShownMonitor> selected = selectedMonitors(*window_.StringGrid1);
    // The scroll position is read before the refill and set back afterwards, even when rows are
    // added or removed.
    const int scrolled = window_.StringGrid1->verticalScrollBar()->value();
    // The selection is cleared first so that it does not stay on row numbers that now show other
    // monitors; the saved texts choose the rows again below.
    window_.StringGrid1->clearSelection();
    const int count = usedMonitorCount(monitors);
    window_.StringGrid1->setRowCount(count);
    // Records from 0 up to usedMonitorCount are written, each into the row its position field
    // names rather than into row i.
    for (int i = 0; i < count; ++i) {
        const Tdevices& m = monitors[i];
        const QString cells[3] = {m.report.devsnid, m.report.devname, m.source};
        for (int column = 0; column < 3; ++column)
            setCellText(*window_.StringGrid1, m.position, column, cells[column]);
    }
    selectRows(*window_.StringGrid1, rowsShowing(monitors, selected));
    window_.StringGrid1->verticalScrollBar()->setValue(scrolled);
}

std::optional<int> MainWindowViews::selectedDevice() const {
    const auto ranges = window_.StringGrid1->selectedRanges();
    // The top row of the first selected range is used, or the current row when nothing is
    // selected. Adding 1 gives the grid row of the comment above: Qt row 2 is grid row 3, which is
    // the record at position 2.
    const int row = ranges.isEmpty() ? window_.StringGrid1->currentRow() : ranges.first().topRow();
    if (row < 0) return std::nullopt;
    return recordAtRow(*window_.state_.monitors, row + 1);
}

void TForm1::StringGrid1Click() {
    // In device-selection mode a click only selects. When confirmDiscard returns true, or when no
    // device is selected, the working report stays as it is.
    if (state_.deviceSelectionMode) return;
    if (confirmDiscard(state_.workingReport, services_.prompts)) return;
    const auto index = views_->selectedDevice();
    if (!index) return;
    const Tcaldaten& chosen = (*state_.monitors)[*index].report;
    Tcaldaten& working = state_.workingReport;
    // Only the identity, date, gamma and readings are copied from the chosen record; the patch
    // targets are kept.
    working.devsnid = chosen.devsnid;
    working.devname = chosen.devname;
    working.repdate = chosen.repdate;
    working.repgamma = chosen.repgamma;
    working.xyz = chosen.xyz;
    editDevname->setText(working.devname);
    editDevsnid->setText(working.devsnid);
    // The report's gamma becomes the target gamma before the panels are redrawn, so the panels use
    // it.
    state_.settings.targetGamma = working.repgamma;
    views_->selectTargetGammaItem();
    state_.measurementStopped = true;
    views_->selectSlot(kStopSlot);
    views_->redrawGammaPanels();
    views_->refreshCharts();
    // -1 rewrites every patch entry with the loaded readings.
    views_->updatePatchLabels(-1);
    views_->showGrading();
    valuesStatus->setText(QStringLiteral("(Measurment Stopped)"));
    capture_->keepRecoveryCurrent();
}

void TForm1::StringGrid1Exit() {
    state_.deviceSelectionMode = false;
    setGridBackground(*StringGrid1, kGridBackground);
}

// Grid clicks select rows without loading a report until the grid loses the focus.
void MainWindowViews::enterDeviceSelectionMode() {
    window_.state_.deviceSelectionMode = true;
    // The constant is read with red in the low byte: 0x0000FF00 would give QColor(0, 255, 0).
    const auto bgr = static_cast<uint32_t>(kDeviceSelectionGridColour);  // 0x00BBGGRR
    setGridBackground(*window_.StringGrid1,
                      QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    window_.StringGrid1->setFocus();
}

void TForm1::btnSaveClick() {
    Tcaldaten& working = state_.workingReport;
    // The name, id and target gamma shown in the window go into the report before it is written.
    working.devname = editDevname->text();
    working.devsnid = editDevsnid->text();
    working.repgamma = state_.settings.targetGamma;
    const FileWriteResult written =
        writeReportFile(state_.settings.reportDir, working, state_.targets);
    // The report directory is reread whether or not the write succeeded.
    link_->rereadReportDir();
    if (!written.ok) {
        // The results stay unsaved: the operator must not believe they are on disk.
        services_.prompts.message(PromptKind::Error,
                                  QStringLiteral("The report could not be saved as %1: %2")
                                      .arg(QDir::toNativeSeparators(written.path), written.error),
                                  PromptButtons::Ok);
        capture_->keepRecoveryCurrent();
        return;
    }
    working.unsaved = 0;
    capture_->keepRecoveryCurrent();
    views_->tellQuietly(
        QStringLiteral("The report was saved as %1").arg(QDir::toNativeSeparators(written.path)));
}

void TForm1::btnClearClick() {
    // When confirmDiscard returns true nothing is cleared; otherwise the edit fields show the
    // reset report's name and id.
    if (confirmDiscard(state_.workingReport, services_.prompts)) return;
    resetReport(state_.workingReport);
    editDevname->setText(state_.workingReport.devname);
    editDevsnid->setText(state_.workingReport.devsnid);
    views_->enterStoppedOverview();
    capture_->keepRecoveryCurrent();
}

void TForm1::btnLoadClick() {
    if (confirmDiscard(state_.workingReport, services_.prompts)) return;
    const auto device = views_->selectedDevice();
    // The dialog is preset with the selected monitor's source, or with nothing when no monitor is
    // selected.
    const QString preset = device ? (*state_.monitors)[*device].source : QString();
    const auto path =
        services_.prompts.openFile(QStringLiteral("CalibrationReports|cr_*.txt|Alle|*.*"), preset);
    // A cancelled dialog, a missing file or a file that isReportFile rejects leaves the report as
    // it was, but the view still switches to the stopped overview.
    if (path && QFileInfo::exists(*path) && isReportFile(*path)) {
        // The report is reset first, so readReportFile fills an empty report; it also writes into
        // the targets.
        resetReport(state_.workingReport);
        readReportFile(*path, state_.workingReport, state_.targets);
        editDevname->setText(state_.workingReport.devname);
        editDevsnid->setText(state_.workingReport.devsnid);
    }
    views_->enterStoppedOverview();
    capture_->keepRecoveryCurrent();
}

}  // namespace vqs
