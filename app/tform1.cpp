/*
 * Builds the main window and runs its start-up and shutdown. The constructor fixes the size,
 * creates the views object and the three sessions, lets MainWindowLayout make and wire the
 * controls, and then runs the start-up sequence, whose steps read what the earlier ones filled in.
 * Timer2 drives periodic upkeep. Closing the window saves settings and closes the link and devices
 * only once, then closes the pattern and zoom windows. The patch list's click, wheel and focus
 * handlers keep the selected slot, the first readout and the charts in step.
 */
#include "app/tform1.h"

#include "app/build_label.h"
#include "app/connection_fields.h"
#include "app/dark_theme.h"
#include "app/main_window_layout.h"
#include "app/main_window_views.h"
#include "app/patch_list.h"
#include "app/tform2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

namespace vqs {

namespace {

// Width 1279 and height 756, the size the fixed control positions were laid out for; it serves as
// both the minimum and the starting size.
constexpr QSize kDesignSize(1279, 756);

}  // namespace

TForm1::TForm1(AppState& state, AppServices& services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services), afterTick_(services.prompts) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Norvale - VQS 1.0  Lumiquest"));
    // Controls stand at fixed places: a smaller window would clip them.
    setMinimumSize(kDesignSize);
    resize(kDesignSize);
    applyDarkTheme(*this);
    // The sessions exist before any handler is connected and before the start-up sequence calls
    // into them.
    createSessions();
    MainWindowLayout::createControls(*this);
    MainWindowLayout::connectHandlers(*this);
    // Start-up fills and reads the controls made above, so it must follow createControls and
    // connectHandlers.
    runStartupSequence();
    MainWindowLayout::connectCommandKeys(*this);
    // After start-up, once the window runs: the question must not hold the start-up up.
    QTimer::singleShot(0, this, [this] { views_->offerRecovery(); });
}

TForm1::~TForm1() = default;

// The probes first: capture heeds whether the first probe delivers.
void TForm1::createSessions() {
    // Every session is given *views_ as its view, so the views object is made before any of them.
    views_ = std::make_unique<MainWindowViews>(*this);
    probes_ = std::make_unique<ProbeSession>(
        *state_.probes, state_.settings,
        ProbeServices{services_.prompts, services_.settings, services_.clock}, *views_, trace_);
    // The link and probe sessions record their steps into the window's trace_, which stepTrace()
    // returns.
    link_ = std::make_unique<LinkSession>(
        LinkRecords{*state_.monitorLink, *state_.monitors, state_.settings, state_.workingReport,
                    state_.targets},
        services_.prompts, services_.clock, *views_, trace_);
    capture_ = std::make_unique<CaptureSession>(
        CaptureRecords{state_.workingReport, state_.targets, state_.settings, state_.probe1,
                       state_.measurementStopped},
        *probes_, services_.prompts, services_.clock, *views_);
}

// Each timer, button and list signal goes to the window's handler of the matching name. The device
// grid also gets the window as its event filter, so that its focus loss reaches StringGrid1Exit
// through eventFilter.
void MainWindowLayout::connectHandlers(TForm1& form) {
    QObject::connect(form.Timer1, &QTimer::timeout, &form, &TForm1::Timer1Timer);
    QObject::connect(form.Timer2, &QTimer::timeout, &form, &TForm1::Timer2Timer);
    QObject::connect(form.btnStore, &QPushButton::clicked, &form, &TForm1::btnStoreClick);
    QObject::connect(form.storeAll, &QPushButton::clicked, &form, &TForm1::storeAllClick);
    QObject::connect(form.storeGreyscales, &QPushButton::clicked, &form,
                     &TForm1::storeGreyscalesClick);
    QObject::connect(form.Button2, &QPushButton::clicked, &form, &TForm1::Button2Click);
    QObject::connect(form.btnSave, &QPushButton::clicked, &form, &TForm1::btnSaveClick);
    QObject::connect(form.btnDownstream, &QPushButton::clicked, &form, &TForm1::btnDownstreamClick);
    QObject::connect(form.btnClear, &QPushButton::clicked, &form, &TForm1::btnClearClick);
    QObject::connect(form.btnLoad, &QPushButton::clicked, &form, &TForm1::btnLoadClick);
    QObject::connect(form.btnPrint, &QPushButton::clicked, &form, &TForm1::printReport);
    // QComboBox::activated fires only for a user's choice, so setting the index in code does not
    // run targetGammaChange.
    QObject::connect(form.targetGamma, &QComboBox::activated, &form, &TForm1::targetGammaChange);
    QObject::connect(form.StringGrid1, &QTableWidget::cellClicked, &form,
                     &TForm1::StringGrid1Click);
    form.StringGrid1->installEventFilter(&form);
    using Field = ConnectionFields::Field;
    // The first callback maps the edited field to its apply handler, and the second hands the
    // folder choice to chooseReportDir and returns its result.
    form.connectionFields_ =
        new ConnectionFields(form.editWorkingDir, form.editComNr, form.editNetworkIP,
                             {[&form](Field field) {
                                  if (field == Field::reportDir) form.applyReportDir();
                                  if (field == Field::comNumber) form.applyComSetting();
                                  if (field == Field::networkAddress) form.applyNetworkAddress();
                              },
                              [&form] { return form.chooseReportDir(); }},
                             &form);
    QObject::connect(form.firstSM, &QComboBox::activated, &form, &TForm1::firstSMChange);
    QObject::connect(form.scndSM, &QComboBox::activated, &form, &TForm1::scndSMChange);
    QObject::connect(form.colorsgsgroup, &PatchListWidget::userSelected, &form,
                     &TForm1::colorsgsgroupClick);
    QObject::connect(form.colorsgsgroup, &PatchListWidget::entered, &form,
                     &TForm1::colorsgsgroupEnter);
    QObject::connect(form.colorsgsgroup, &PatchListWidget::exited, &form,
                     &TForm1::colorsgsgroupExit);
    auto* help = new QShortcut(QKeySequence::HelpContents, &form);
    QObject::connect(help, &QShortcut::activated, &form, &TForm1::FormHelp);
}

// ---- Start-up -------------------------------------------------------------------------------

void TForm1::runStartupSequence() {
    probes_->resetQsp720LibraryState();
    views_->resetStartupState();
    // The defaults are written before loadSettings runs, so the loaded values are applied on top
    // of them.
    views_->applySettingsDefaults();
    views_->loadSettings();
    // The gamma item, the connection fields and the charts are shown from the settings just
    // loaded.
    views_->selectTargetGammaItem();
    views_->showConnectionSettings();
    views_->createCharts();
    link_->scanReportDir();
    views_->fillDeviceGrid();
    state_.measurementStopped = false;
    link_->markLinkClosed();
    // takeOverComNumber receives the field's current text, and the text it returns is written back
    // into the same field.
    editComNr->setText(link_->takeOverComNumber(editComNr->text()));
    probes_->resetProbeList();
    probes_->openProbeDrivers();
    probes_->tellLibrariesLeftOut();
    // The probe selectors are filled only after the probe list has been reset and the drivers
    // opened.
    views_->fillProbeSelectors();
    views_->fillPatchList();
    // selectSlot is a programmatic choice, so patchSelected does not run here. The list starts on
    // kStartSlot.
    views_->selectSlot(kStartSlot);
    views_->showBuildNumber();
    probes_->startCs2000Search();
    views_->updateProbeControls(0);
    views_->updateProbeControls(1);
    // The timers start last, so no tick runs Timer1Timer or Timer2Timer before start-up has
    // finished.
    views_->enableTimers();
}

void MainWindowViews::resetStartupState() {
    window_.state_.xyMode = false;
    window_.state_.spectralView = 0;
    window_.state_.rgbView = 0;
    window_.state_.probe1.spectrum.count = 0;
    window_.valuesStatus->clear();
    window_.state_.deviceSelectionMode = false;
}

// The report folder defaults to the current directory, which main may already have changed when
// the program was started from a desktop entry. createWindows builds the pattern window after this
// constructor returns, so that window gets this geometry or the loaded one.
void MainWindowViews::applySettingsDefaults() {
    Settings& s = window_.state_.settings;
    s.reportDir = QDir::currentPath();
    s.comSetting = kDefaultComSetting;
    s.networkIp = kDefaultNetworkIp;
    s.patternGeometry = {100, 100, 200, 200};
    s.targetGamma = kDefaultTargetGamma;
}

// Compares each item's text with the stored gamma text. If none matches, the current item stays as
// it is; if several match, the last one wins. The blocker silences the combo box only until the
// end of the if body.
void MainWindowViews::selectTargetGammaItem() {
    for (int i = 0; i < window_.targetGamma->count(); ++i)
        if (window_.targetGamma->itemText(i) == window_.state_.settings.targetGamma) {
            const QSignalBlocker quiet(window_.targetGamma);
            window_.targetGamma->setCurrentIndex(i);
        }
}

void MainWindowViews::showConnectionSettings() {
    window_.editWorkingDir->setText(window_.state_.settings.reportDir);
    window_.editComNr->setText(window_.state_.settings.comSetting);
    window_.editNetworkIP->setText(window_.state_.settings.networkIp);
}

void MainWindowViews::showBuildNumber() {
    window_.trace_.record("showBuildNumber");
    // The label text is derived from today's date as given by the clock service.
    window_.buildNumber->setText(buildLabelText(window_.services_.clock.today()));
}

void MainWindowViews::enableTimers() {
    window_.trace_.record("enableTimers");
    window_.Timer1->start();
    window_.Timer2->start();
}

// ---- Upkeep and shutdown --------------------------------------------------------------------

void TForm1::Timer2Timer() {
    // On each tick the pattern is sent again, the device grid is refilled only when
    // reloadReportDirIfDue reports a reload, and probe housekeeping runs.
    views_->sendPatternToMonitor();
    if (link_->reloadReportDirIfDue()) views_->fillDeviceGrid();
    probes_->housekeeping();
}

void TForm1::FormClose() {
    // closed_ makes the shutdown run at most once, whether it is reached through closeEvent or by
    // a direct call.
    if (closed_) return;
    closed_ = true;
    trace_.record("stopTimers");
    Timer1->stop();
    Timer2->stop();
    // Settings are saved while the timers are already stopped but before the link and devices
    // close.
    views_->saveSettings();
    link_->closeLink();
    probes_->releaseCs2000();
    // Devices that fail to close must not keep the window open.
    try {
        link_->disconnectMonitors();
        probes_->closeQsp720();
        probes_->closeJeti();
    } catch (...) {
    }
}

// Closing the main window ends the program: the auxiliary windows close with it, so the test
// pattern does not stay on the monitor under test (they do not keep the program running).
void TForm1::closeEvent(QCloseEvent* event) {
    // FormClose runs first, so the timers are stopped before the auxiliary windows close.
    FormClose();
    // The cast gives the initializer list one element type, QWidget*. Either pointer is null if
    // its window was never set.
    for (QWidget* window : {static_cast<QWidget*>(patternWindow_), zoomWindow_})
        if (window != nullptr) window->close();
    event->accept();
}

bool TForm1::FormHelp() {
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Only the device grid's focus loss is handled. The event is still passed on to the base
    // filter, so it is not consumed.
    if (watched == StringGrid1 && event->type() == QEvent::FocusOut) StringGrid1Exit();
    return QWidget::eventFilter(watched, event);
}

// ---- Patch list -----------------------------------------------------------------------------

int MainWindowViews::selectedSlot() const {
    return window_.colorsgsgroup->selectedSlot();
}

void MainWindowViews::selectSlot(int slot) {
    window_.colorsgsgroup->selectSlot(slot);
}

// Runs for a user's choice in the list, and also from the wheel handlers after they move the
// selection in code.
void TForm1::colorsgsgroupClick() {
    views_->patchSelected();
    views_->showTargetValues(views_->selectedSlot());
}

void TForm1::colorsgsgroupEnter() {
    state_.listHasFocus = true;
}

void TForm1::colorsgsgroupExit() {
    state_.listHasFocus = false;
}

void TForm1::FormMouseWheelDown() {
    // The wheel changes the patch only while listHasFocus is set by the list's entered signal.
    if (!state_.listHasFocus) return;
    const int slot = views_->selectedSlot();
    // slot > kLastSlot - 1 means slot >= kLastSlot, so stepping down stops at kLastSlot.
    if (slot > kLastSlot - 1) return;
    views_->selectSlot(slot + 1);
    colorsgsgroupClick();
}

void TForm1::FormMouseWheelUp() {
    if (!state_.listHasFocus) return;
    const int slot = views_->selectedSlot();
    // Stepping up stops at kStartSlot.
    if (slot <= kStartSlot) return;
    views_->selectSlot(slot - 1);
    colorsgsgroupClick();
}

void TForm1::wheelEvent(QWheelEvent* event) {
    // A negative vertical delta moves the selection down one slot and a positive one moves it up.
    // A zero delta, as from a purely horizontal scroll, does neither, yet the event is accepted in
    // every case.
    const int delta = event->angleDelta().y();
    if (delta < 0) FormMouseWheelDown();
    if (delta > 0) FormMouseWheelUp();
    event->accept();
}

}  // namespace vqs
