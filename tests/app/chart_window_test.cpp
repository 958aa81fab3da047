// The chart window: presentation switches by mouse, the chart buttons, the zoom window with its
// size rules, the picture size and the picture export, and the save button's daily files.

#include "app/application.h"
#include "app/chart_area.h"
#include "app/main_window_views.h"
#include "app/tform3.h"
#include "charts/chart_set.h"
#include "data/settings_store.h"
#include "platform/ini_settings_store.h"
#include "tests/support/qt_print.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace vqs {
namespace {

// Delivers D65 with a flat spectrum over 380..780 nm on every poll.
class SteadyProbe final : public ProbeDriver {
  public:
    bool open() override { return false; }
    // Each poll fills the same tristimulus values and a spectrum of 401 values, all 0.5, from 380
    // to 780 nm (780 − 380 + 1 = 401, one value per nanometre), so every reading and every picture
    // drawn from it is the same on each tick.
    int poll(int, float& X, float& Y, float& Z, Tsprad& spectrum) override {
        X = 95.047f;
        Y = 100.0f;
        Z = 108.883f;
        spectrum.firstWavelength = 380;
        spectrum.lastWavelength = 780;
        spectrum.count = 401;
        spectrum.values.fill(0.5f);
        return 1;
    }
    void release(int) override {}
    void close() override {}
};

// The event goes to widget point (5, 5), with the global point mapped from it and the same button
// as both cause and held buttons. QApplication::sendEvent delivers it synchronously, so the
// widget's handler has run by the time this returns and the caller can assert at once.
void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(5, 5);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
void press(QWidget* widget, Qt::MouseButton button) {
    sendMouse(widget, QEvent::MouseButtonPress, button);
}
// Only a MouseButtonDblClick event is sent, with no press or release around it, so any step the
// chart takes on a press must come from this event alone.
void doubleClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonDblClick, button);
}
// The enter event carries the same local and scene point and is delivered synchronously, so the
// chart buttons are already placed when the caller checks them.
void enter(QWidget* widget) {
    const QPointF at(5, 5);
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// The share of pixels two pictures have in common (0 for pictures of different sizes).
double sameShare(const Canvas& a, const Canvas& b) {
    // Pictures of different sizes, and a width of 0, give 0 rather than a ratio, which also keeps
    // the division below from dividing by zero in the zero-width case. Example: two 100 × 100
    // pictures differing in 5 pixels give 9995 / 10000 = 0.9995.
    if (a.width() != b.width() || a.height() != b.height() || a.width() == 0) return 0.0;
    long same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) same += a.pixel(x, y) == b.pixel(x, y);
    // The pixel count is multiplied in double, so large pictures cannot overflow int.
    return double(same) / (double(a.width()) * a.height());
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so the size checks that follow fail
    // rather than the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ChartWindow : public testing::Test {
  protected:
    // The windows are built first, then both timers stop so that each test drives the ticks itself
    // through Timer1Timer. Reports go to a temporary directory, probe 0 becomes a QSP720 named
    // "steady" (the name the log file names below carry) and its driver is the steady probe. The
    // selectors are then refilled so they list the changed probe, before the first selector is set
    // to index 0.
    ChartWindow() {
        windows_ = createWindows(state_, services_);
        form().Timer1->stop();
        form().Timer2->stop();
        state_.settings.reportDir = reportDir_.path();
        (*state_.probes)[0].type = kProbeQsp720;
        (*state_.probes)[0].displayName = QStringLiteral("steady");
        form().probes().drivers().set(kProbeQsp720, &probe_);
        form().views().fillProbeSelectors();
        form().firstSM->setCurrentIndex(0);
    }

    TForm1& form() { return *windows_.form1; }
    TForm3& zoom() { return *windows_.form3; }
    // The tag indexes the array directly, so it must be 0..5; tag 0 gives a null area.
    ChartArea* area(int tag) {
        ChartArea* areas[] = {nullptr,
                              form().cieGraph,
                              form().SpectralGraph,
                              form().grayScaleGraph,
                              form().ebuColorsGraph,
                              form().rgbGraph};
        return areas[tag];
    }
    // Opens the zoom window on a chart as the operator does: over the chart, then the button.
    void zoomOn(int tag) {
        enter(area(tag));
        form().spdBtnZoomIn->click();
        QApplication::processEvents();
    }
    // The view picture the spectral area shows now: the one it has most pixels in common with.
    int shownView() const {
        // Each view's picture is scored by sameShare against the spectral area; pictures of
        // another size score 0. The strict comparison keeps the lower view on a tie.
        int best = -1;
        double bestShare = -1.0;
        for (int view = 0; view < kSpectralViews; ++view) {
            const double share = sameShare(state_.charts.areas.SpectralGraph,
                                           state_.charts.pictures[viewPicture(view)]);
            if (share > bestShare) {
                best = view;
                bestShare = share;
            }
        }
        return best;
    }
    Settings storedSettings() const {
        // The settings are read back from the ini store into a fresh object, so a test sees what
        // was persisted rather than the in-memory state.
        Settings stored;
        loadSettings(store_, stored);
        return stored;
    }
    QStringList filesIn(const QString& pattern) const {
        // Only files matching the glob are listed, sorted by name.
        return QDir(reportDir_.path()).entryList({pattern}, QDir::Files, QDir::Name);
    }

    // Members are built in declaration order: store_ takes its path from configHome_ and services_
    // binds prompter_, clock_ and store_, so each must come after what it uses. The fixed clock
    // gives the application the same time on every run.
    AppState state_;
    test::ScriptedPrompter prompter_;
    FixedClock clock_{QDate(2026, 12, 10), QTime(10, 0)};
    QTemporaryDir configHome_;
    QTemporaryDir reportDir_;
    IniSettingsStore store_{configHome_.filePath(QStringLiteral("NORVALE/VQS1.0.ini")),
                            kSettingsBaseKey};
    AppServices services_{prompter_, clock_, store_};
    Windows windows_;
    SteadyProbe probe_;
};

TEST_F(ChartWindow, EachPressAndEachDoubleClickEventStepsTheSpectralPanelOnce) {
    struct Case {
        int from;
        void (*event)(QWidget*);
        int to;
    };
    // Each case starts from one view, applies one event to the spectral area and names the view
    // expected after it. The first four show a right press stepping back with wrap-around (0 → 5),
    // a left press stepping forward with wrap-around (5 → 0) and a middle press leaving the view
    // alone. A left double-click counts as a forward press plus a forward double-click step (0 →
    // 2, 5 → 1), while a right one is a step back plus a step forward (1 → 1).
    const Case cases[] = {
        {0, [](QWidget* w) { press(w, Qt::RightButton); }, 5},
        {5, [](QWidget* w) { press(w, Qt::LeftButton); }, 0},
        {2, [](QWidget* w) { press(w, Qt::RightButton); }, 1},
        {3, [](QWidget* w) { press(w, Qt::MiddleButton); }, 3},
        // A double-click event is also the press it is: two steps.
        {0, [](QWidget* w) { doubleClick(w); }, 2},
        {5, [](QWidget* w) { doubleClick(w); }, 1},
        {1, [](QWidget* w) { doubleClick(w, Qt::RightButton); }, 1},
    };
    for (const Case& c : cases) {
        state_.spectralView = c.from;
        // The tick redraws the panel, so shownView matches the starting view before the event is
        // sent.
        form().Timer1Timer();  // the panel shows the starting view
        ASSERT_EQ(shownView(), c.from);
        c.event(form().SpectralGraph);
        EXPECT_EQ(state_.spectralView, c.to) << "from view " << c.from;
        EXPECT_EQ(shownView(), c.to) << "from view " << c.from;
    }
}

// A double-click on the diagram turns xy mode on and redraws both the diagram and the grey-scale
// panel in their xy pictures; a second double-click turns it off again.
TEST_F(ChartWindow, DoubleClicksSwitchTheDiagramAndTheRgbPanel) {
    ASSERT_FALSE(state_.xyMode);
    doubleClick(form().cieGraph);
    EXPECT_TRUE(state_.xyMode);
    EXPECT_GT(sameShare(state_.charts.areas.cieGraph, state_.charts.pictures[kDiagramXyPicture]),
              0.9);
    EXPECT_GT(sameShare(state_.charts.areas.grayScaleGraph, state_.charts.pictures[kGreyXyPicture]),
              0.9);
    doubleClick(form().cieGraph);
    EXPECT_FALSE(state_.xyMode);

    // From the first view, each double-click on the RGB panel advances its view, wrapping 2 → 0.
    // The panel must then match the view's gamut picture pixel for pixel.
    for (int expected : {1, 2, 0}) {
        doubleClick(form().rgbGraph);
        EXPECT_EQ(state_.rgbView, expected);
        EXPECT_EQ(sameShare(state_.charts.areas.rgbGraph,
                            state_.charts.pictures[gamutPicture(false, expected)]),
                  1.0);
    }
}

TEST_F(ChartWindow, BothChartButtonsSayWhatTheyDo) {
    // The standard title-bar maximise icon is rendered at 24 px so that it can be compared with
    // the zoom button's icon at the same size.
    const QImage maximise =
        form().style()->standardIcon(QStyle::SP_TitleBarMaxButton).pixmap(24).toImage();
    for (QToolButton* button : {form().spdBtnZoomIn, form().spdBtnSave}) {
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    }
    EXPECT_NE(form().spdBtnZoomIn->icon().pixmap(24).toImage(), maximise)
        << "zooming is not maximising the window";
}

TEST_F(ChartWindow, ButtonsFollowTheMouseFromChartToChartButNotWithinOne) {
    EXPECT_FALSE(form().spdBtnSave->isVisibleTo(&form()));
    enter(form().grayScaleGraph);  // 475, 137, 200 wide
    EXPECT_EQ(form().chartWindow().chartButtonTag(), kGreyScaleTag);
    EXPECT_TRUE(form().spdBtnSave->isVisibleTo(&form()));
    // The save button sits at the chart's top right edge and the zoom button 41 px to its left.
    // For the grey-scale chart at 475, 137 and 200 wide, that puts save at x = 475 + 200 − 41 =
    // 634 and zoom at 593, both at y = 137.
    EXPECT_EQ(form().spdBtnSave->pos(), QPoint(475 + 200 - 41, 137));
    EXPECT_EQ(form().spdBtnZoomIn->pos(), QPoint(475 + 200 - 82, 137));

    // Moving the button by hand makes a second placing visible, so an unchanged position after
    // entering the same chart shows that placing happens only on a change of chart.
    form().spdBtnSave->move(1, 1);  // so that a second placing would show
    enter(form().grayScaleGraph);
    EXPECT_EQ(form().spdBtnSave->pos(), QPoint(1, 1)) << "re-placed within the same chart";

    enter(form().SpectralGraph);  // 16, 466, 440 wide
    EXPECT_EQ(form().chartWindow().chartButtonTag(), kSpectralTag);
    EXPECT_EQ(form().spdBtnSave->pos(), QPoint(16 + 440 - 41, 466));

    // Entering the form itself clears the chart tag to 0 and hides both buttons, so entering the
    // spectral chart afterwards counts as a change and places them again.
    form().FormMouseEnter();
    EXPECT_EQ(form().chartWindow().chartButtonTag(), 0);
    EXPECT_FALSE(form().spdBtnSave->isVisibleTo(&form()));
    EXPECT_FALSE(form().spdBtnZoomIn->isVisibleTo(&form()));
    enter(form().SpectralGraph);
    EXPECT_EQ(form().spdBtnSave->pos(), QPoint(16 + 440 - 41, 466)) << "placed again after hiding";
}

TEST_F(ChartWindow, ZoomWindowKeepsTheSizeRulesOfItsChart) {
    struct Case {
        int tag;
        QSize asked;
        QSize client;
        const char* caption;
    };
    // Each case pairs the size asked for a chart's zoom window with the client size it ends at
    // under that chart's rules, and the caption, which is "VQS1.0 " followed by the chart name.
    const Case cases[] = {
        {kGreyScaleTag, {800, 400}, {632, 632}, "VQS1.0 GreyscaleTolerancefielduv"},
        {kEbuColoursTag, {300, 300}, {300, 300}, "VQS1.0 EBUColorsTolerancefielduv"},
        {kCieTag, {300, 60}, {300, 100}, "VQS1.0 CIEDiagramuv"},
        {kRgbTag, {900, 300}, {900, 300}, "VQS1.0 RedTolerancefielduv"},
    };
    for (const Case& c : cases) {
        zoomOn(c.tag);
        ASSERT_TRUE(zoom().isVisible());
        zoom().resize(c.asked);
        QApplication::processEvents();
        EXPECT_EQ(zoom().size(), c.client) << c.caption;
        EXPECT_EQ(zoom().windowTitle(), c.caption);
        // The whole chart fits the client area and shows its picture.
        const Canvas* shown = zoom().PaintBox1->surface();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(QSize(shown->width(), shown->height()), c.client) << c.caption;
        EXPECT_GT(sameShare(*shown, state_.charts.zoom.picture), 0.9) << c.caption;
    }
}

TEST_F(ChartWindow, ZoomWindowRefusesOuterSizesBelow200By100) {
    // FormCanResize judges outer sizes alone: a width of 199 or a height of 99 is refused, and
    // exactly 200 × 100 is allowed.
    EXPECT_FALSE(TForm3::FormCanResize(199, 300));
    EXPECT_FALSE(TForm3::FormCanResize(300, 99));
    EXPECT_TRUE(TForm3::FormCanResize(200, 100));
    zoomOn(kSpectralTag);
    // Asking for 120 × 50 directly must still leave the outer frame at least 200 × 100 once the
    // resize has been handled.
    zoom().resize(120, 50);
    QApplication::processEvents();
    EXPECT_GE(zoom().frameGeometry().width(), 200);
    EXPECT_GE(zoom().frameGeometry().height(), 100);
}

TEST_F(ChartWindow, ZoomOpensAtTheStoredPlaceAndStoresItWhenClosed) {
    // The stored placement for the EBU chart has four values; its third is the outer width the
    // window opens with.
    state_.settings.zoomGeometry[kEbuColoursTag] = {120, 130, 400, 400};
    zoomOn(kEbuColoursTag);
    EXPECT_EQ(zoom().placement()[2], 400);
    zoom().resize(500, 300);  // becomes a square of 412
    QApplication::processEvents();
    const ZoomPlacement placed = zoom().placement();
    // Closing hides the window, copies its placement into the settings, writes it to the store and
    // clears the zoom-shown flag.
    zoom().close();
    EXPECT_FALSE(zoom().isVisible());
    EXPECT_EQ(state_.settings.zoomGeometry[kEbuColoursTag], placed);
    EXPECT_EQ(zoom().size(), QSize(412, 412));
    EXPECT_EQ(placed[2], zoom().frameGeometry().width()) << "the outer width is kept";
    EXPECT_EQ(storedSettings().zoomGeometry[kEbuColoursTag], placed);
    EXPECT_FALSE(state_.charts.zoom.shown);
}

// The same size, another chart: there is no resize, yet the other chart must be drawn.
TEST_F(ChartWindow, ZoomOnAnotherChartOfTheSameSizeShowsThatChart) {
    // Both charts give the same window size, so the second opening sees no resize; the name and
    // title must change all the same.
    zoomOn(kGreyScaleTag);
    zoomOn(kEbuColoursTag);
    EXPECT_EQ(state_.charts.zoom.name, QStringLiteral("EBUColorsTolerancefielduv"));
    EXPECT_EQ(zoom().windowTitle(), QStringLiteral("VQS1.0 EBUColorsTolerancefielduv"));
}

TEST_F(ChartWindow, ZoomOfTheSpectralPanelFollowsEveryViewIncludingDicom) {
    // The names follow the spectral views in order. Each direct call to the double-click handler
    // advances the view by one, and the zoom window must follow, so after six calls it is back on
    // the narrow spectrum.
    const char* names[] = {"SpectralgraphNarrow", "SpectralgraphWide", "Gammagraph",
                           "GammaDCgraph",        "DICOMgraph",        "DICOMDCgraph"};
    zoomOn(kSpectralTag);
    for (int view = 0; view < kSpectralViews; ++view) {
        EXPECT_EQ(state_.charts.zoom.name, QString::fromLatin1(names[view]));
        EXPECT_EQ(zoom().windowTitle(), QStringLiteral("VQS1.0 ") + names[view]);
        form().SpectralGraphDblClick();
    }
    EXPECT_EQ(state_.charts.zoom.chart.y.max, 1.0f) << "back on the narrow spectrum";
    // Setting the view directly and ticking shows that a refresh also carries the new view into
    // the zoom window, with the DICOM DC chart's y range of 1 to 5.
    state_.spectralView = 5;
    form().Timer1Timer();  // a refresh notices the new view as well
    EXPECT_EQ(state_.charts.zoom.name, QStringLiteral("DICOMDCgraph"));
    EXPECT_EQ(state_.charts.zoom.chart.y.min, 1.0f);
    EXPECT_EQ(state_.charts.zoom.chart.y.max, 5.0f);
}

TEST_F(ChartWindow, PictureSizeIsAskedCheckedStoredAndThePictureWritten) {
    struct Case {
        const char* what;
        int tag;
        const char* answer;
        QSize stored;
        bool written;
    };
    // Each case names the chart, the answer typed into the size prompt, the size expected in the
    // settings afterwards and whether a PNG file is written. A width or height below 100 or above
    // 2048 is refused, as is a separator other than a comma. Spaces around the numbers are
    // accepted, and 100 and 2048 themselves are allowed. The EBU chart is stored as a square
    // whatever is asked; the RGB chart keeps the size as asked.
    const Case cases[] = {
        {"EBU chart is square", kEbuColoursTag, "300,500", {400, 400}, true},
        {"too small", kEbuColoursTag, "99,500", {512, 512}, false},
        {"too large", kEbuColoursTag, "300,3000", {512, 512}, false},
        {"RGB chart as asked", kRgbTag, "300,500", {300, 500}, true},
        {"not two numbers", kCieTag, "300;500", {800, 800}, false},
        {"edges of the range", kSpectralTag, " 100 , 2048 ", {100, 2048}, true},
    };
    for (const Case& c : cases) {
        // Each pass resets the size table to its defaults in memory and in the store, so that a
        // refused answer can be seen to leave the default both in memory and on disk.
        state_.settings.pictureSize = kDefaultWindowTable;
        ASSERT_TRUE(saveWindowTables(store_, state_.settings));
        const QStringList before = filesIn(QStringLiteral("*.png"));
        // Hiding the buttons first makes the next enter count as a change of chart, so the buttons
        // are placed for this case's chart even if the previous case used the same one.
        form().hideChartButtons();
        enter(area(c.tag));
        prompter_.answerNextInput(QString::fromLatin1(c.answer));
        // A right press on the save button is what asks for the picture size.
        press(form().spdBtnSave, Qt::RightButton);

        EXPECT_EQ(prompter_.shown().front().text,
                  QString::fromUtf8("Aufl\u00f6sung: Width and height, 100 to 2048 each\n"
                                    "Pixel,Zeilen:"));
        const auto& entry = state_.settings.pictureSize[c.tag];
        EXPECT_EQ(QSize(entry[2], entry[3]), c.stored) << c.what;
        EXPECT_EQ(storedSettings().pictureSize, state_.settings.pictureSize) << c.what;
        const QStringList after = filesIn(QStringLiteral("*.png"));
        ASSERT_EQ(after.size(), before.size() + (c.written ? 1 : 0)) << c.what;
        if (c.written) {
            EXPECT_EQ(QImage(form().chartWindow().lastPicturePath()).size(), c.stored) << c.what;
            // After a written picture the only prompt is the size question; the success shows in
            // the status line instead of a message box.
            EXPECT_EQ(prompter_.shown().size(), 1u) << "confirmed without a box: " << c.what;
            EXPECT_EQ(form().valuesStatus->text(),
                      "The picture was saved as " + form().chartWindow().lastPicturePath())
                << c.what;
        } else {
            ASSERT_EQ(prompter_.shown().size(), 2u) << "a refused size is told: " << c.what;
            EXPECT_EQ(prompter_.shown()[1].kind, PromptKind::Warning);
            EXPECT_TRUE(prompter_.shown()[1].text.contains("from 100 to 2048")) << c.what;
        }
        // A fresh prompter per case restarts the shown list, so indexes 0 and 1 refer to this
        // case's prompts.
        prompter_ = test::ScriptedPrompter();
    }
}

TEST_F(ChartWindow, SaveClickWritesTheSpectrumAndTheNextReadingIsLogged) {
    // The tick reads the steady probe, so a 401-value spectrum is available to save.
    form().Timer1Timer();  // a reading with a spectrum of 401 values
    Tsmlist& probe = (*state_.probes)[0];
    probe.sampleCount = 3;
    probe.wavelength[0] = 400;
    probe.wavelength[1] = 500;
    probe.wavelength[2] = 600;

    // The save click writes a spectrum file and arms logging of the next measurement.
    form().spdBtnSaveClick();
    EXPECT_TRUE(form().probes().logNextMeasurement());
    const QStringList spectra = filesIn(QStringLiteral("SPECTRUM_*.txt"));
    ASSERT_EQ(spectra.size(), 1);
    const QList<QByteArray> lines = contents(reportDir_.filePath(spectra[0])).split('\n');
    // Lines end in CR LF, so splitting on LF leaves a CR on each line and an empty piece after the
    // last one: three lines give four pieces. The second line holds the wavelength range; the
    // third holds 401 values, so 400 commas.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "380,780\r");
    EXPECT_EQ(lines[2].count(','), 400);

    const std::array<float, 3> values{1.0f, 2.0f, 3.0f};
    // The log is named after the probe's display name. It carries the three sample wavelengths
    // with one decimal and ends with the values at six decimals.
    form().probes().logMeasurement(0, 0.0f, 0.0f, 0.0f, values);
    const QStringList logs = filesIn(QStringLiteral("LOGFILE_steady_*.txt"));
    ASSERT_EQ(logs.size(), 1);
    const QByteArray log = contents(reportDir_.filePath(logs[0]));
    EXPECT_TRUE(log.contains("\r\n400.0 500.0 600.0 \r\n"));
    EXPECT_TRUE(
        log.endsWith(" 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 2.000000 "
                     "3.000000 \r\n"));
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(ChartWindow, ALogThatCannotBeWrittenIsToldAfterTheTick) {
    // The report directory does not exist, so neither the spectrum file nor the log can be
    // written.
    state_.settings.reportDir = reportDir_.filePath(QStringLiteral("gone"));
    form().spdBtnSaveClick();
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_TRUE(prompter_.shown()[0].text.contains(QStringLiteral("SPECTRUM_")));
    // A failed log write inside the measurement call queues its message; the second prompt appears
    // only once the event loop runs.
    form().probes().logMeasurement(0, 1, 1, 1, {});
    EXPECT_EQ(prompter_.shown().size(), 1u) << "no message box inside the measurement tick";
    QApplication::processEvents();
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_TRUE(prompter_.shown()[1].text.contains(QStringLiteral("LOGFILE_steady_")));
}

}  // namespace
}  // namespace vqs
