#pragma once
// The main window: live readouts, charts, the patch list, capture, probe and report controls.
// It is a view: its controls, their layout and their handlers, each of which reads its
// controls, calls an operation of a session and shows the result. The state and rhythm of the
// probes, the monitor link, capture and the chart window live in their sessions.

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/readout_labels.h"
#include "capture/capture_session.h"
#include "charts/chart_window_session.h"
#include "monitor_link/link_session.h"
#include "platform/after_tick.h"
#include "platform/step_trace.h"
#include "probes/probe_session.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;

namespace vqs {

class ChartArea;
class ConnectionFields;
class MainWindowViews;
class PatchListWidget;
class ReportDocument;
class TForm2;
class TForm3;

class TForm1 final : public QWidget {
    Q_OBJECT
  public:
    TForm1(AppState& state, AppServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The sessions the window shows, and its presentation; tests and the demo drive a
    // subsystem through its session and the window only where they test the window.
    ProbeSession& probes() { return *probes_; }
    LinkSession& link() { return *link_; }
    CaptureSession& capture() { return *capture_; }
    ChartWindowSession& chartWindow() { return *chartWindow_; }
    MainWindowViews& views() { return *views_; }
    const QStringList& stepTrace() const { return trace_.steps(); }  // start-up to shutdown
    void setPatternWindow(TForm2* window) { patternWindow_ = window; }
    void setZoomWindow(TForm3* window);
    // "Print" hands the prepared document and its PDF folder to the presenter where no one is
    // there to look at the preview (tests, the demo).
    using ReportPresenter = std::function<void(const ReportDocument&, const QString& folder)>;
    void setReportPresenter(ReportPresenter presenter) { reportPresenter_ = std::move(presenter); }

    // Handlers. Timers and the window.
    void Timer1Timer();
    void Timer2Timer();
    void FormClose();
    bool FormHelp();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void FormMouseEnter();
    // Patch list and capture.
    void colorsgsgroupClick();
    void colorsgsgroupEnter();
    void colorsgsgroupExit();
    void btnStoreClick();
    void storeAllClick();
    void storeGreyscalesClick();
    void Button2Click();
    void targetGammaChange();
    // Probe lists, ranges, calibration scans and files.
    void firstSMChange();
    void scndSMChange();
    void firstSMRangeChange();
    void scndSMRangeChange();
    void firstSMdarkClick();
    void secondSMDarkClick();
    void firstSMDblClick();
    void scndSMDblClick();
    void firstSMMouseEnter();
    void scndSMMouseEnter();
    void firstSMMouseLeave();
    void scndSMMouseLeave();
    // The working report, the device grid and the connection fields.
    void btnSaveClick();
    void btnClearClick();
    void btnLoadClick();
    void btnDownstreamClick();
    void printReport();
    void StringGrid1Click();
    void StringGrid1Exit();
    void applyReportDir();
    void applyComSetting();
    void applyNetworkAddress();
    bool chooseReportDir();
    // Charts, their buttons and the zoom window.
    void cieGraphPaint();
    void SpectralGraphPaint();
    void grayScaleGraphPaint();
    void ebuColorsGraphPaint();
    void rgbGraphPaint();
    void cieGraphDblClick();
    void SpectralGraphDblClick();
    void SpectralGraphMouseDown(Qt::MouseButton button);
    void rgbGraphDblClick();
    void showChartButtons(int tag, QWidget* chart);
    void hideChartButtons();
    void spdBtnZoomInClick();
    void spdBtnSaveClick();
    void spdBtnSaveMouseDown();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class MainWindowLayout;
    friend class MainWindowViews;
    void createSessions();
    void runStartupSequence();

    AppState& state_;
    AppServices& services_;
    StepTrace trace_;
    AfterTick afterTick_;
    std::unique_ptr<MainWindowViews> views_;
    std::unique_ptr<ProbeSession> probes_;
    std::unique_ptr<LinkSession> link_;
    std::unique_ptr<CaptureSession> capture_;
    std::unique_ptr<ChartWindowSession> chartWindow_;  // made with the chart controls
    ConnectionFields* connectionFields_ = nullptr;
    ReportPresenter reportPresenter_;
    TForm2* patternWindow_ = nullptr;  // created after the main window
    QWidget* zoomWindow_ = nullptr;    // likewise
    TForm3* zoomForm_ = nullptr;       // the same window, as the zoom window it is
    bool closed_ = false;

  public:
    // Controls. Each objectName is the name of the window definition; members drop the leading
    // underscore of the label names, which C++ reserves before a capital.
    // Readouts (_xyCCT_xvalue … _XYZ_Zvalue, and … _XYZ_Zvalue2), targets and texts.
    ReadoutLabels firstReadout, secondReadout;
    QLabel *targetx{}, *targety{}, *targetcct{}, *targetu{}, *targetv{};
    QLabel *valuesStatus{}, *grygrading{}, *ebucolgrading{}, *commonmsg{}, *buildNumber{};
    QLabel *probeState1{}, *probeState2{};  // _ProbeState1/2: live, waiting, or silent for N s
    // Charts and their buttons.
    ChartArea *cieGraph{}, *SpectralGraph{}, *grayScaleGraph{}, *ebuColorsGraph{}, *rgbGraph{};
    QToolButton *spdBtnZoomIn{}, *spdBtnSave{};
    // Capture panel.
    QFrame* Panel1{};
    QPushButton *btnStore{}, *storeAll{}, *Button2{}, *storeGreyscales{};
    PatchListWidget* colorsgsgroup{};
    // Probe and report panel; btnLoad is hidden.
    QFrame* Panel2{};
    QComboBox *firstSM{}, *scndSM{}, *firstSMRange{}, *scndSMRange{}, *targetGamma{};
    QPushButton *firstSMdark{}, *secondSMDark{};
    QLineEdit *editWorkingDir{}, *editComNr{}, *editNetworkIP{}, *editDevsnid{}, *editDevname{};
    QPushButton *btnClear{}, *btnSave{}, *btnDownstream{}, *btnPrint{}, *btnLoad{};
    // Device grid and timers.
    QTableWidget* StringGrid1{};
    QTimer *Timer1{}, *Timer2{};
};

}  // namespace vqs
