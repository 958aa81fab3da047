#pragma once
// The main window's presentation: what the sessions see of the window (the small interfaces they
// show their results through) and the window's own showing of readings, lists, the device grid,
// the status line and the charts, with the start-up and shutdown steps that fill or read
// controls. Handlers of the window call these; the functions live beside the handlers of their
// area (tform1_readout.cpp, tform1_reports.cpp, …).

#include "capture/capture_session.h"
#include "monitor_link/link_session.h"
#include "probes/probe_session.h"

#include <optional>

namespace vqs {

class TForm1;

class MainWindowViews final : public ProbeSessionView, public LinkSessionView, public CaptureView {
  public:
    explicit MainWindowViews(TForm1& window) : window_(window) {}

    // What the sessions see.
    void probeListChanged() override;
    void monitorListChanged() override;
    void saveEnded() override;
    void tellQuietly(const QString& text) override;  // confirms in the status line, no box
    int selectedSlot() const override;
    void selectSlot(int slot) override;  // programmatic: no reaction to a user's choice
    void showPatchValues(int slot) override;
    void showFirstReading() override;
    void refreshCharts() override;
    bool showPatternLocally() override;
    bool patternWindowShown() const override;
    void sendPatternToMonitor() override;
    void showStatus(const QString& text) override;
    QString typedDevname() const override;
    QString typedDevsnid() const override;

    // Start-up and shutdown steps.
    void resetStartupState();
    void applySettingsDefaults();
    void loadSettings();
    void saveSettings();
    void showConnectionSettings();
    void createCharts();
    void showBuildNumber();
    void enableTimers();
    void offerRecovery();  // once, after start-up

    // Readouts, the patch list and the target values.
    void showSecondReading();
    void showTargetValues(int slot);
    void fillPatchList();
    void updatePatchLabels(int slot);
    void selectTargetGammaItem();
    void patchSelected();
    void enterStoppedOverview();
    void showGrading();
    void showStatusLine();
    void showProbeStates();
    void showRestoredReport(const CaptureSession::Restored& restored);
    void tellSerialProblems();

    // Probe lists and their controls.
    void fillProbeSelectors();
    void updateProbeControls(int position);
    void showProbeStatus(int row);

    // Device grid, test pattern and charts.
    void fillDeviceGrid();
    std::optional<int> selectedDevice() const;
    void enterDeviceSelectionMode();
    bool updatePatternWindow();
    void redrawGammaPanels();
    void replotSpectralPanel();

  private:
    TForm1& window_;
};

}  // namespace vqs
