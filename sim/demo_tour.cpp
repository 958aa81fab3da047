/*
 * Runs a scripted walk through the main window against the virtual lab. A list of steps, each a
 * readiness check paired with an action, is polled on a half-second timer. Each tick counts toward
 * the current step, which runs once its check passes, and the shared tick counter then restarts.
 * The steps from qsp720Steps and fourProbeSteps are spliced in after the first step. Results go to
 * stdout as "demo:" lines and as screenshots in the output directory. The last step closes the
 * main window and quits with 0; a step still unready after kGiveUpChecks ticks makes the process
 * exit with 1.
 */
#include "sim/demo_tour.h"

#include "app/chart_area.h"
#include "app/main_window_views.h"
#include "sim/demo_report.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>

namespace vqs::sim {

namespace {

// Each tick adds one to waitedTicks_, so an after(n) check waits n × 500 ms; after(6), for
// example, is three seconds.
constexpr int kStepCheckMs = 500;
constexpr int kGiveUpChecks = 600;  // five minutes for any one step
// Used both to select the pattern and to check that the network monitor has moved on to it.
constexpr int kEbu8Slot = 32;
// Looked up in the lab by address and matched against column 2 of the device grid by deviceRow.
const QString kRemoteMonitor = QStringLiteral("127.0.0.2");

}  // namespace

// Linear search over the first kProbeRows entries that returns the first row of the given type, or
// -1 when there is none; callers treat >= 0 as "present".
int probeRowOf(const ProbeList& probes, int32_t type) {
    for (int row = 0; row < kProbeRows; ++row)
        if (probes[row].type == type) return row;
    return -1;
}

// Only builds the steps and wires the timer; nothing runs until start().
DemoTour::DemoTour(AppState& state, Windows& windows, VirtualLab& lab, const QDir& output)
    : state_(state), windows_(windows), lab_(lab), output_(output) {
    // The virtual display shows what the test-pattern window shows.
    connect(windows_.form2.get(), &TForm2::patchShown, this,
            [this](const QColor& colour) { lab_.display().show(colour); });
    TForm1& form = *windows_.form1;
    // Since waitedTicks_ restarts after every step that runs, after(n) counts time since the
    // previous step, not since the tour began.
    auto after = [this](int checks) { return [this, checks] { return waitedTicks_ >= checks; }; };
    steps_ = {
        // The stand-in QSP720 is listed first, when it is there: the CS-2000 is picked by type.
        {"find the virtual CS-2000",
         [this] { return probeRowOf(*state_.probes, kProbeCs2000) >= 0; },
         [this, &form] {
             // The first probe combo takes the probe row as its index as it stands, whereas
             // qsp720Steps uses row + 1 for the second combo.
             form.firstSM->setCurrentIndex(probeRowOf(*state_.probes, kProbeCs2000));
             form.firstSMChange();
             print("found " + form.firstSM->currentText());
         }},
        {"look for the lab's network monitors", after(1),
         [&form] {
             // The store starts on 127.0.0.1, which reaches one monitor; the loopback broadcast
             // reaches every monitor of the lab, as a LAN broadcast would in a studio.
             form.editNetworkIP->setText(QStringLiteral("127.255.255.255"));
             form.applyNetworkAddress();
         }},
        {"measure live", after(6),
         [this, &form] {
             print("probe 1 live on the display's white: " + readout());
             screenshot(form, "main-window-live.png");
         }},
        {"show the pattern", after(1),
         [&form] {
             // The slot must be selected before colorsgsgroupClick, which acts on the selected
             // slot.
             form.views().selectSlot(kEbu8Slot);
             form.colorsgsgroupClick();
             form.Button2Click();
         }},
        {"measure EBU8", after(6),
         [this, &form] {
             print("probe 1 on EBU8 in the test-pattern window: " + readout());
             screenshot(form, "main-window-ebu8.png");
             screenshot(*windows_.form2, "test-pattern-window.png");
         }},
        {"Capture All", after(1),
         [&form] {
             // The serial and name are filled in before storeAllClick so the capture is stored
             // under them.
             form.editDevsnid->setText("VM-0001");
             form.editDevname->setText("Virtual BT.709");
             form.storeAllClick();
         }},
        {"Capture DICOM", [this] { return runFinished(); },
         [this, &form] {
             print("Capture All done");
             form.storeGreyscalesClick();
         }},
        {"Save(To File)", [this] { return runFinished(); },
         [this, &form] {
             print("Capture DICOM done");
             form.btnSaveClick();
         }},
        {"load the report from the device grid", [this] { return reportRow() >= 0; },
         [this, &form] {
             print("device grid: " + deviceGrid());
             const int row = reportRow();
             form.StringGrid1->setCurrentCell(row, 0);
             form.StringGrid1Click();
             // Column 2 is the source column, where reportRow found the report's file name.
             print("saved and listed: " + form.StringGrid1->item(row, 2)->text());
             print("grey scale: " + form.grygrading->text());
             print("EBU colours: " + form.ebucolgrading->text());
         }},
        {"print the report", after(1),
         [this, &form] {
             printDemoReport(form, output_, [this](const QString& text) { print(text); });
         }},
        {"show the patches on a network monitor", after(2),
         [this, &form] {
             VirtualNetworkMonitor* studio = lab_.networkMonitor(kRemoteMonitor);
             // print returns void, so this ends the step early and the tour goes on with the next
             // step.
             if (studio == nullptr) return print("no network monitor in the lab");
             // From here the probe looks at the network monitor's screen, not the window's.
             windows_.form2->hide();
             // This is a second route into the lab display; the route from the test-pattern window
             // set up above stays connected.
             connect(studio, &VirtualNetworkMonitor::patternShown, this,
                     [this](const QColor& colour) { lab_.display().show(colour); });
             // deviceRow gives -1 when the monitor is not listed in the grid.
             form.StringGrid1->setCurrentCell(deviceRow(kRemoteMonitor), 0);
             form.views().selectSlot(kStartSlot);
             form.colorsgsgroupClick();
             form.views().selectSlot(kFirstPrimarySlot);
             form.colorsgsgroupClick();
         }},
        {"Capture All on the network monitor",
         [this] { return lab_.display().shown() == QColor(255, 0, 0); },
         [this, &form] {
             print("the network monitor shows Red; Capture All with its patches");
             form.editDevsnid->setText("VM-NET-2");
             form.editDevname->setText("Studio A");
             form.storeAllClick();
         }},
        {"the network monitor shows EBU8",
         [&form] { return form.views().selectedSlot() == kEbu8Slot; },
         [this] { screenshotMonitor(kRemoteMonitor, "network-monitor-ebu8.png"); }},
        {"Save(To Monitor)", [this] { return runFinished(); },
         [this, &form] {
             print("Capture All on the network monitor done; grading " + form.grygrading->text());
             form.StringGrid1->setCurrentCell(deviceRow(kRemoteMonitor), 0);
             form.btnDownstreamClick();
         }},
        {"saved to the network monitor",
         [this, &form] {
             const VirtualNetworkMonitor* studio = lab_.networkMonitor(kRemoteMonitor);
             return form.btnDownstream->isEnabled() && studio != nullptr &&
                    studio->savesStored() > 0;
         },
         [this, &form] {
             print("saved to " + kRemoteMonitor + "; device grid: " + deviceGrid());
             screenshot(form, "main-window-monitors.png");
         }},
        {"switch the diagram to x, y", after(1),
         [this, &form] {
             form.cieGraphDblClick();
             screenshot(form, "main-window-xy.png");
         }},
        {"step the spectral panel through its six views", after(2),
         [this, &form] {
             // Each of the six double clicks is followed by a screenshot named after
             // state_.spectralView as it stands after that click, so the files are numbered by
             // view.
             for (int step = 0; step < 6; ++step) {
                 form.SpectralGraphDblClick();
                 screenshot(*form.SpectralGraph,
                            QStringLiteral("spectral-view-%1.png").arg(state_.spectralView));
             }
         }},
        {"zoom on the grey scale", after(1),
         [this, &form] {
             // The zoom buttons act on the chart passed last to showChartButtons, so that call
             // comes before each click.
             form.showChartButtons(kGreyScaleTag, form.grayScaleGraph);
             form.spdBtnZoomIn->click();
             windows_.form3->resize(800, 400);  // the tolerance panel keeps itself square
         }},
        {"look at the grey-scale zoom", after(2),
         [this] {
             print(zoomWindow());
             screenshot(*windows_.form3, "zoom-grey-scale.png");
         }},
        {"zoom on the spectral panel", after(1),
         [this, &form] {
             form.showChartButtons(kSpectralTag, form.SpectralGraph);
             form.spdBtnZoomIn->click();
             windows_.form3->resize(1000, 450);
         }},
        {"look at the spectral zoom", after(2),
         [this] {
             print(zoomWindow());
             screenshot(*windows_.form3, "zoom-spectral.png");
         }},
        {"save the spectrum and a picture of the diagram", after(1),
         [this, &form] {
             form.showChartButtons(kCieTag, form.cieGraph);
             form.spdBtnSaveClick();
             form.spdBtnSaveMouseDown();
             print("picture of the diagram: " + form.chartWindow().lastPicturePath());
         }},
        // The next CS-2000 reading is logged; a probe that no longer reads leaves the flag set.
        {"log the next reading",
         [this, &form] { return !form.probes().logNextMeasurement() || waitedTicks_ > 20; },
         [this, &form] {
             // Lists the log and spectrum files written into the output directory, whichever way
             // the check above ended.
             const QStringList files = output_.entryList(
                 {QStringLiteral("LOGFILE_*.txt"), QStringLiteral("SPECTRUM_*.txt")}, QDir::Files);
             print(
                 (form.probes().logNextMeasurement() ? "no reading logged; " : "reading logged; ") +
                 files.join(", "));
         }},
        {"close", after(2),
         [this, &form] {
             screenshot(form, "main-window-overview.png");
             screenshot(*windows_.form3, "zoom-window.png");
             form.close();
             print("closed in order: " + form.stepTrace().join(", "));
             // Ends the event loop with exit code 0, unlike the give-up path in advance.
             QApplication::quit();
         }},
    };
    // The spectrometer's scans and patches come right after the CS-2000 is found.
    const std::vector<Step> spectrometer = qsp720Steps();
    // Puts the spectrometer steps at index 1, right after "find the virtual CS-2000".
    steps_.insert(steps_.begin() + 1, spectrometer.begin(), spectrometer.end());
    // Then every probe type on one patch.
    const std::vector<Step> allProbes = fourProbeSteps();
    // The all-probe steps go after the spectrometer steps, so the order is: first step, QSP720
    // steps, four-probe steps, then the rest.
    steps_.insert(steps_.begin() + 1 + static_cast<std::ptrdiff_t>(spectrometer.size()),
                  allProbes.begin(), allProbes.end());
    clock_.setInterval(kStepCheckMs);
    connect(&clock_, &QTimer::timeout, this, &DemoTour::advance);
}

void DemoTour::start() {
    clock_.start();
}

void DemoTour::advance() {
    // Once every step has run, the timer is stopped and later ticks do nothing.
    if (next_ >= steps_.size()) return clock_.stop();
    Step& step = steps_[next_];
    // The tick is counted before the check, so an after(1) step runs on the first tick after the
    // previous step ran.
    ++waitedTicks_;
    if (!step.ready()) {
        // Keeps polling until 600 unready ticks have passed.
        if (waitedTicks_ < kGiveUpChecks) return;
        print(QStringLiteral("gave up waiting to %1").arg(step.what));
        windows_.form1->close();
        QApplication::exit(1);
        return;
    }
    step.run();
    // The count restarts before the index moves on, so the next step's checks measure from this
    // moment.
    waitedTicks_ = 0;
    ++next_;
}

bool DemoTour::runFinished() const {
    // A run counts as finished only when the capture countdown has reached zero and the
    // measurement has stopped.
    return windows_.form1->capture().countdown() == 0 && state_.measurementStopped;
}

void DemoTour::screenshot(QWidget& window, const QString& name) {
    const QString path = output_.filePath(name);
    // grab renders the widget offscreen; the ".png" extension of the name picks the file format.
    if (window.grab().save(path))
        print("wrote " + path);
    else
        print("could not write " + path);
}

QString DemoTour::zoomWindow() const {
    const TForm3& zoom = *windows_.form3;
    return QStringLiteral("zoom window \"%1\" at %2 x %3")
        .arg(zoom.windowTitle())
        .arg(zoom.width())
        .arg(zoom.height());
}

void DemoTour::print(const QString& text) {
    // Flushing after every line keeps the output in order when stdout is a pipe or a file.
    std::printf("demo: %s\n", qPrintable(text));
    std::fflush(stdout);
}

// The grid row of a monitor by its source; -1 when it is not listed.
int DemoTour::deviceRow(const QString& source) const {
    const QTableWidget& grid = *windows_.form1->StringGrid1;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (grid.item(row, 2) && grid.item(row, 2)->text() == source) return row;
    return -1;
}

// What a virtual monitor's screen shows, as a picture with its colour and the patch's name.
void DemoTour::screenshotMonitor(const QString& address, const QString& name) {
    // Fills the image with the lab display's current colour; the address only appears in the
    // printed label.
    QImage screen(320, 180, QImage::Format_RGB32);
    screen.fill(lab_.display().shown());
    QPainter painter(&screen);
    painter.setPen(Qt::white);
    painter.drawText(screen.rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("virtual monitor %1").arg(address));
    painter.end();
    const QString path = output_.filePath(name);
    print((screen.save(path) ? QStringLiteral("wrote ") : QStringLiteral("could not write ")) +
          path);
}

// The row of the saved report: the one whose source is a report file.
int DemoTour::reportRow() const {
    const QTableWidget& grid = *windows_.form1->StringGrid1;
    // Returns the first row whose source column ends in ".txt", or -1.
    for (int row = 0; row < grid.rowCount(); ++row)
        if (grid.item(row, 2) && grid.item(row, 2)->text().endsWith(QLatin1String(".txt")))
            return row;
    return -1;
}

QString DemoTour::deviceGrid() const {
    const QTableWidget& grid = *windows_.form1->StringGrid1;
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral("; "));
}

QString DemoTour::readout() const {
    QStringList values;
    for (const char* name : {"_XYZ_Xvalue", "_XYZ_Yvalue", "_XYZ_Zvalue", "_xyCCT_xvalue",
                             "_xyCCT_yvalue", "_xyCCT_CCTvalue"})
        values << windows_.form1->findChild<QLabel*>(QString::fromLatin1(name))->text();
    // Produces X Y Z x y CCT, read from the first probe's labels and separated by spaces.
    return values.join(' ');
}

// ---- The stand-in QSP720 beside the CS-2000 ----------------------------------------------------

std::vector<DemoTour::Step> DemoTour::qsp720Steps() {
    TForm1& form = *windows_.form1;
    auto after = [this](int checks) { return [this, checks] { return waitedTicks_ >= checks; }; };
    // Looked up again on every call, so each step sees the probe list as it stands at that moment.
    auto qsp720Row = [this] { return probeRowOf(*state_.probes, kProbeQsp720); };
    auto scanOver = [this, &form] {
        return [this, &form] {
            // The four-tick minimum means at least two seconds pass after the scan starts before a
            // zero scan step is taken as finished.
            return form.probes().qsp720().calScanStep() == 0 && waitedTicks_ >= 4;
        };
    };
    auto present = [qsp720Row] { return qsp720Row() >= 0; };
    // A step that only runs with the spectrometer there.
    auto withQsp720 = [present](std::function<void()> run) {
        return [present, run] {
            if (present()) run();
        };
    };
    struct Patch {
        const char* name;
        QColor colour;
    };
    static const Patch kPatches[] = {{"white", QColor(235, 235, 235)},
                                     {"red", QColor(235, 0, 0)},
                                     {"green", QColor(0, 235, 0)},
                                     {"blue", QColor(0, 0, 235)},
                                     {"grey 50 %", QColor(176, 176, 176)}};
    std::vector<Step> steps = {
        {"cover the QSP720 in the second position", after(1),
         [this, &form, qsp720Row] {
             const int row = qsp720Row();
             if (row < 0) return print("no stand-in QSP720 listed");
             // The second combo takes the probe row plus one.
             form.scndSM->setCurrentIndex(row + 1);
             form.scndSMChange();
             form.scndSMRange->setCurrentIndex(0);  // Auto: a covered probe goes to Dark
             form.scndSMRangeChange();
             lab_.coverQsp720(true);
             print("QSP720 " + form.scndSM->currentText() + " in position 2, covered; " +
                   (*state_.probes)[row].calStatus);
         }},
        {"dark scan of the QSP720",
         [this, qsp720Row] {
             const int row = qsp720Row();
             // Waits at least three seconds and until the covered probe's last Y is 20 or less.
             return row < 0 || (waitedTicks_ >= 6 && (*state_.probes)[row].lastY <= 20.0f);
         },
         withQsp720([this, &form] {
             print("QSP720 covered: " + secondReadout() + "; CalScan");
             // The same button starts both CalScans: this one on darkness, the later one on the
             // grey.
             form.secondSMDarkClick();
         })},
        {"brightness scan of the QSP720", scanOver(), withQsp720([this] {
             print("dark scan done");
             lab_.coverQsp720(false);
             lab_.display().show(QColor(140, 140, 140));  // bright enough, and no pixel clips
         })},
        {"start the brightness scan",
         [this, qsp720Row] {
             const int row = qsp720Row();
             // After the probe is uncovered, waits at least four seconds and until Y rises above
             // 20.
             return row < 0 || (waitedTicks_ >= 8 && (*state_.probes)[row].lastY > 20.0f);
         },
         withQsp720([this, &form] {
             print("QSP720 on a grey: " + secondReadout() + "; CalScan");
             form.secondSMDarkClick();
         })},
        {"brightness scan done", scanOver(), withQsp720([this, &form, qsp720Row] {
             const auto& f = (*state_.probes)[qsp720Row()].rangeFactor;
             print(QStringLiteral("range factors %1 %2 %3 %4, Y before the scan %5")
                       .arg(f[1], 0, 'f', 4)
                       .arg(f[2], 0, 'f', 4)
                       .arg(f[3], 0, 'f', 4)
                       .arg(f[4], 0, 'f', 4)
                       .arg(f[5], 0, 'f', 2));
             // Medium holds every patch of the display unclipped: no hunting between ranges.
             form.scndSMRange->setCurrentIndex(3);
             form.scndSMRangeChange();
         })},
    };
    // Two steps per patch, so the five patches add ten steps after the five setup steps.
    for (const Patch& patch : kPatches) {
        steps.push_back({"show a patch to both probes", after(1),
                         withQsp720([this, patch] { lab_.display().show(patch.colour); })});
        // Two whole results of the new patch, none announcing a change of range.
        steps.push_back(
            {"read both probes",
             [this, qsp720Row] {
                 // Waits at least eight ticks and until the second probe's spectrum label no
                 // longer starts with "Change".
                 return qsp720Row() < 0 ||
                        (waitedTicks_ >= 8 && !state_.probe2.spectrum.label.startsWith("Change"));
             },
             withQsp720([this, patch] {
                 print(QStringLiteral("%1: CS-2000 %2 | QSP720 %3")
                           .arg(QString::fromLatin1(patch.name), readout(), secondReadout()));
             })});
    }
    steps.push_back({"picture of both probes", after(1), withQsp720([this, &form] {
                         screenshot(form, "main-window-qsp720.png");
                         // Puts the display back to the white patch level for the steps that
                         // follow.
                         lab_.display().show(QColor(235, 235, 235));
                     })});
    return steps;
}

QString DemoTour::secondReadout() const {
    QStringList values;
    for (const char* name : {"_XYZ_Xvalue2", "_XYZ_Yvalue2", "_XYZ_Zvalue2", "_xyCCT_xvalue2",
                             "_xyCCT_yvalue2", "_xyCCT_CCTvalue2"})
        values << windows_.form1->findChild<QLabel*>(QString::fromLatin1(name))->text();
    // Same six values as readout, taken from the second probe's labels, followed by that probe's
    // spectrum label in parentheses.
    return values.join(' ') + " (" + state_.probe2.spectrum.label + ")";
}

}  // namespace vqs::sim
