// The composition of the main window: every control with its name, text, colours and place.

#include "app/chart_area.h"
#include "app/eliding_combo_box.h"
#include "app/main_window_layout.h"
#include "app/patch_list.h"
#include "app/probe_state_look.h"
#include "app/tform1.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace vqs {

namespace {

// Green used for the row titles of the readouts, the target values and the status line.
const QColor kLime(0x00, 0xFF, 0x00);
// Dark grey filled behind both control panels and used as the cell background of the device grid.
const QColor kPanel(0x40, 0x40, 0x40);
// Pixel size of the big readout font; each readout label is given a box this tall plus 6 pixels.
constexpr int kReadoutPixels = 27;
// Height of one small text row; fixed labels get two pixels more, 15 in all.
constexpr int kSmallRowHeight = 13;

// Names the widget and hands it back, so creating, naming and storing a control fit in one
// expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The colour goes into the palette's WindowText role, and adjustSize fits the label to its start
// text; a label whose text changes later keeps that first size unless it is resized, as fixedLabel
// and readoutLabel do.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top,
              const QColor& colour = Qt::white) {
    auto* l = named(new QLabel(text, parent), name);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->move(left, top);
    l->adjustSize();
    return l;
}

// adjustSize in label ran with the small font, so after the font is enlarged the box is set again:
// 110 wide and 27 + 6 = 33 high.
QLabel* readoutLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                     const QColor& colour) {
    QLabel* l = label(parent, name, text, left, top, colour);
    QFont big = l->font();
    big.setPixelSize(kReadoutPixels);
    l->setFont(big);
    l->resize(110, kReadoutPixels + 6);
    return l;
}

// A label whose text changes while the program runs gets a fixed box, so long texts show.
QLabel* fixedLabel(QWidget* parent, const char* name, int left, int top, int width,
                   const QColor& colour = Qt::white) {
    // The label starts empty, so adjustSize leaves it almost no width; the resize gives it the
    // caller's width and a 15 pixel height.
    QLabel* l = label(parent, name, QString(), left, top, colour);
    l->resize(width, kSmallRowHeight + 2);
    return l;
}

// Without setAutoFillBackground the Window colour set below would not be painted and the frame
// would show its parent's background.
QFrame* panel(QWidget* parent, const char* name, const QRect& place) {
    auto* p = named(new QFrame(parent), name);
    p->setGeometry(place);
    p->setAutoFillBackground(true);
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, kPanel);
    p->setPalette(palette);
    return p;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setGeometry(place);
    return b;
}

// Adding items to an empty QComboBox selects the first one, so a caller that wants no choice
// clears the index afterwards, as the gamma list does.
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items,
                    const QRect& place) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    c->setGeometry(place);
    return c;
}

ElidingComboBox* probeList(QWidget* parent, const char* name, const QRect& place) {
    auto* c = named(new ElidingComboBox(parent), name);
    c->setGeometry(place);
    return c;
}

// The width a line edit needs to show the text whole, measured as Qt sizes line edits: the
// text, the edit's inner margins and text margins, and the style's frame around them.
int widthShowingWhole(const QLineEdit& e, const char* longest) {
    // Two pixels each side inside the frame and one for the cursor are counted along with the
    // text's advance.
    constexpr int kInnerMargin = 2;  // each side, inside the frame
    constexpr int kCursor = 1;
    const QMargins text = e.textMargins();
    const QMargins contents = e.contentsMargins();
    // Example: if "255" advances 21 pixels and all margins are 0, inner is 21 + 4 + 1 = 26; the
    // style then adds its frame to that.
    const int inner = e.fontMetrics().horizontalAdvance(QString::fromLatin1(longest)) +
                      2 * kInnerMargin + kCursor + text.left() + text.right() + contents.left() +
                      contents.right();
    // The option carries the style's frame width so sizeFromContents adds the frame on both sides;
    // the current height is passed only because a size is needed, and just the width is returned.
    QStyleOptionFrame option;
    option.initFrom(&e);
    option.lineWidth = e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &e);
    return e.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, e.height()), &e)
        .width();
}

QLineEdit* edit(QWidget* parent, const char* name, const QRect& place) {
    auto* e = named(new QLineEdit(parent), name);
    e->setGeometry(place);
    return e;
}

}  // namespace

// createChartAreas also makes the chart window session and wires the chart buttons, and
// createProbePanel connects the probe controls, so each step wires the controls it has just
// created.
void MainWindowLayout::createControls(TForm1& form) {
    createReadouts(form);
    createChartAreas(form);
    createCapturePanel(form);
    createProbePanel(form);
    createDeviceGrid(form);

    // The right column is 313 wide from x 939, like the probe panel and device grid; right
    // alignment makes commonmsg end at the column's right edge.
    form.commonmsg = fixedLabel(&form, "commonmsg", 939, 118, 313);
    form.commonmsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form.buildNumber = fixedLabel(&form, "_BuildNumber", 939, 704, 313);
    createProbeStateLabels(form);  // whether each position delivers (tform1_feedback.cpp)

    // The timers are only created and given their intervals; nothing here starts or connects them.
    form.Timer1 = named(new QTimer(&form), "Timer1");
    form.Timer1->setInterval(100);
    form.Timer2 = named(new QTimer(&form), "Timer2");
    form.Timer2->setInterval(1000);
}

void MainWindowLayout::createReadouts(TForm1& form) {
    struct Column {
        int x, y, cct;
    };
    // Left edges of the x/u/X, y/v/Y and CCT columns of each position; the second position's lie
    // 360 pixels right of the first's for x and y (939 − 579) and 359 for CCT.
    const Column first{579, 691, 792};
    const Column second{939, 1051, 1151};
    // The rows start 39 pixels apart; with 33 pixel labels that leaves 6 pixels between the big
    // texts.
    const int rowXy = 8, rowUv = 47, rowXyz = 86;

    readoutLabel(&form, "Label6", QStringLiteral("xy CCT"), 475, rowXy, kLime);
    readoutLabel(&form, "Label2", QStringLiteral("u'v'"), 475, rowUv, kLime);
    readoutLabel(&form, "Label1", QStringLiteral("XYZ"), 475, rowXyz, kLime);
    label(&form, "Label15", QStringLiteral("1."), 462, 8);
    label(&form, "Label16", QStringLiteral("2."), 923, 8);

    // Fills one position's ReadoutLabels, whose pointers showProbeStates later recolours; the
    // suffix keeps the names apart, e.g. "_UV_uvalue" for the first position and "_UV_uvalue2" for
    // the second.
    auto makeReadout = [&form](ReadoutLabels& r, const Column& c, const char* suffix,
                               const QColor& colour, int zLeft) {
        // The joined name is a temporary QByteArray that lives to the end of each readoutLabel
        // call, long enough for named to copy it into a QString.
        auto n = [suffix](const char* base) { return QByteArray(base) + suffix; };
        r.x = readoutLabel(&form, n("_xyCCT_xvalue"), QStringLiteral("0.3127"), c.x, rowXy, colour);
        r.y = readoutLabel(&form, n("_xyCCT_yvalue"), QStringLiteral("0.3290"), c.y, rowXy, colour);
        r.cct =
            readoutLabel(&form, n("_xyCCT_CCTvalue"), QStringLiteral("6504"), c.cct, rowXy, colour);
        r.u = readoutLabel(&form, n("_UV_uvalue"), QStringLiteral("0.1978"), c.x, rowUv, colour);
        r.v = readoutLabel(&form, n("_UV_vvalue"), QStringLiteral("0.4683"), c.y, rowUv, colour);
        r.X = readoutLabel(&form, n("_XYZ_Xvalue"), QStringLiteral("95.0"), c.x, rowXyz, colour);
        r.Y = readoutLabel(&form, n("_XYZ_Yvalue"), QStringLiteral("100.0"), c.y, rowXyz, colour);
        r.Z = readoutLabel(&form, n("_XYZ_Zvalue"), QStringLiteral("108.9"), zLeft, rowXyz, colour);
    };
    // Z's left edge is passed separately: the first position puts Z at 791, one pixel left of its
    // CCT column at 792, while the second uses its CCT column.
    makeReadout(form.firstReadout, first, "", kFirstReadoutColour, 791);
    makeReadout(form.secondReadout, second, "2", kSecondReadoutColour, second.cct);

    // Target values sit between the readout rows in the first position's columns and start empty.
    form.targetx = fixedLabel(&form, "_targetx", 579, 35, 100, kLime);
    form.targety = fixedLabel(&form, "_targety", 691, 35, 100, kLime);
    form.targetcct = fixedLabel(&form, "_targetcct", 791, 35, 100, kLime);
    form.targetu = fixedLabel(&form, "_targetu", 579, 74, 100, kLime);
    form.targetv = fixedLabel(&form, "_targetv", 691, 74, 100, kLime);
    // From 475 it spans 440 pixels to 915, ending before the second position's columns at 939.
    form.valuesStatus = fixedLabel(&form, "_ValuesStatus", 475, 115, 440, kLime);
}

void MainWindowLayout::createChartAreas(TForm1& form) {
    auto area = [&form](const char* name, const QRect& place) {
        auto* a = named(new ChartArea(&form), name);
        a->setGeometry(place);
        return a;
    };
    form.cieGraph = area("cieGraph", {16, 8, 440, 440});
    form.SpectralGraph = area("SpectralGraph", {16, 466, 440, 240});
    form.grayScaleGraph = area("grayScaleGraph", {475, 137, 200, 200});
    form.ebuColorsGraph = area("ebuColorsGraph", {475, 359, 200, 200});
    form.rgbGraph = area("rgbGraph", {475, 586, 200, 120});
    form.grygrading = fixedLabel(&form, "_grygrading", 473, 340, 220);
    form.ebucolgrading = fixedLabel(&form, "_ebucolgrading", 473, 567, 220);

    // Both chart buttons start hidden; showChartButtons moves them onto the chart under the mouse,
    // e.g. on grayScaleGraph (right edge 475 + 200 = 675) zoom goes to x 593 and save to x 634, so
    // with widths 41 and 40 they sit side by side up to the chart's right edge.
    form.spdBtnZoomIn = named(new QToolButton(&form), "spdBtnZoomIn");
    form.spdBtnZoomIn->resize(41, 37);
    form.spdBtnZoomIn->hide();
    form.spdBtnSave = named(new QToolButton(&form), "spdBtnSave");
    form.spdBtnSave->resize(40, 37);
    form.spdBtnSave->hide();
    // Must follow the creation of the chart areas and both buttons, since it sets the buttons'
    // icons, connects the areas' signals and installs the event hook on all of them.
    connectChartWindow(form);
}

void MainWindowLayout::createCapturePanel(TForm1& form) {
    form.Panel1 = panel(&form, "Panel1", {696, 137, 225, 569});
    form.btnStore = button(form.Panel1, "btnStore", QStringLiteral("Capture"), {8, 8, 101, 25});
    form.btnStore->setToolTip(QStringLiteral("Speichert den aktuellen Meßwert"));
    form.storeAll =
        button(form.Panel1, "storeAll", QStringLiteral("Capture All"), {116, 8, 101, 25});
    form.Button2 = button(form.Panel1, "Button2", QStringLiteral("Show Pattern"), {8, 38, 101, 25});
    form.storeGreyscales =
        button(form.Panel1, "storeGreyscales", QStringLiteral("Capture DICOM"), {116, 38, 101, 25});
    label(form.Panel1, "Label13", QStringLiteral("Color/Greyscale Selector"), 8, 74);
    form.colorsgsgroup = named(new PatchListWidget(form.Panel1), "colorsgsgroup");
    form.colorsgsgroup->setGeometry(8, 92, 209, 462);
}

void MainWindowLayout::createProbePanel(TForm1& form) {
    form.Panel2 = panel(&form, "Panel2", {939, 137, 313, 224});
    label(form.Panel2, "Label7", QStringLiteral("Colori/Spectrometer"), 8, 4);
    label(form.Panel2, "Label17", QStringLiteral("Brightness Range"), 176, 4);
    label(form.Panel2, "Label8", QStringLiteral("1."), 8, 24);
    label(form.Panel2, "Label11", QStringLiteral("2."), 8, 48);
    // The probe lists take what the row leaves: probe names end in their serial numbers.
    form.firstSM = probeList(form.Panel2, "firstSM", {20, 20, 152, 21});
    form.scndSM = probeList(form.Panel2, "scndSM", {20, 44, 152, 21});
    form.firstSMRange =
        dropDown(form.Panel2, "firstSMRange",
                 {QStringLiteral("Auto"), QStringLiteral("Bright"), QStringLiteral("Normal"),
                  QStringLiteral("Medium"), QStringLiteral("Dark")},
                 {176, 20, 68, 21});
    // The second list's entries are spelled as the instrument makers' users know them.
    form.scndSMRange =
        dropDown(form.Panel2, "scndSMRange",
                 {QStringLiteral("Auto"), QStringLiteral("Bright"), QStringLiteral("Norma"),
                  QStringLiteral("Mediuml"), QStringLiteral("Dark")},
                 {176, 44, 68, 21});
    // One CalScan button per position, on the same rows as its probe list and range list (tops 20
    // and 44).
    form.firstSMdark =
        button(form.Panel2, "firstSMdark", QStringLiteral("CalScan"), {248, 20, 58, 21});
    form.secondSMDark =
        button(form.Panel2, "secondSMDark", QStringLiteral("CalScan"), {248, 44, 58, 21});
    watchProbeControls(
        form);  // ranges, CalScan, calibration file and status line (tform1_probes.cpp)

    // The connection row's widths depend on the font, so it is laid out by measuring rather than
    // by fixed places.
    createConnectionFields(form);

    label(form.Panel2, "Label4", QStringLiteral("SN/ID"), 11, 126);
    form.editDevsnid = edit(form.Panel2, "editDevsnid", {11, 141, 90, 21});
    label(form.Panel2, "Label3", QStringLiteral("Monitor"), 106, 126);
    form.editDevname = edit(form.Panel2, "editDevname", {106, 141, 120, 21});
    label(form.Panel2, "Label12", QStringLiteral("Gamma"), 231, 126);
    form.targetGamma =
        dropDown(form.Panel2, "targetGamma",
                 {QStringLiteral("1.8"), QStringLiteral("2.2"), QStringLiteral("2.35"),
                  QStringLiteral("2.4"), QStringLiteral("DICOM")},
                 {231, 141, 75, 21});
    // Clears the selection the combo box made when its items were added, so no gamma is chosen at
    // start.
    form.targetGamma->setCurrentIndex(-1);

    form.btnClear = button(form.Panel2, "btnClear", QStringLiteral("New"), {11, 172, 52, 25});
    form.btnSave =
        button(form.Panel2, "btnSave", QStringLiteral("Save(To File)"), {67, 172, 82, 25});
    form.btnSave->setToolTip(QStringLiteral("Speichert alle Meßwerte in eine Datei."));
    form.btnDownstream = button(form.Panel2, "btnDownstream", QStringLiteral("Save(To Monitor)"),
                                {153, 172, 98, 25});
    form.btnPrint = button(form.Panel2, "btnPrint", QStringLiteral("Print"), {255, 172, 51, 25});
    label(form.Panel2, "Label14", QStringLiteral("Devicelist"), 11, 202);
    form.btnLoad = button(form.Panel2, "btnLoad", QStringLiteral("Load"), {255, 199, 51, 21});
    form.btnLoad->setToolTip(QStringLiteral("Lädt die Daten aus einer Datei"));
    // Load is created and given its hint but hidden; nothing in this code shows it.
    form.btnLoad->hide();
}

// The COM number and the network address show their longest values whole ("255",
// "255.255.255.255") in the window's font; the report directory takes the rest of the row and
// shows its whole path as a hint.
void MainWindowLayout::createConnectionFields(TForm1& form) {
    constexpr int kRowLeft = 11;
    constexpr int kRowRight = 306;
    constexpr int kGap = 5;
    // The edits must exist before they can be measured, so these start geometries are replaced
    // below.
    form.editWorkingDir = edit(form.Panel2, "editWorkingDir", {kRowLeft, 99, 174, 21});
    form.editComNr = edit(form.Panel2, "editComNr", {190, 99, 36, 21});
    form.editComNr->setText(QStringLiteral("0"));
    form.editNetworkIP = edit(form.Panel2, "editNetworkIP", {231, 99, 75, 21});
    // The fields never get narrower than their start widths, 75 and 36. Example: if the address
    // needs 90, it spans 216 to 306; a 36 wide COM field then starts at 216 − 5 − 36 = 175,
    // leaving the directory 175 − 5 − 11 = 159 pixels from 11.
    const int ipWidth = std::max(75, widthShowingWhole(*form.editNetworkIP, "255.255.255.255"));
    const int comWidth = std::max(36, widthShowingWhole(*form.editComNr, "255"));
    const int ipLeft = kRowRight - ipWidth;
    const int comLeft = ipLeft - kGap - comWidth;
    form.editNetworkIP->setGeometry(ipLeft, 99, ipWidth, 21);
    form.editComNr->setGeometry(comLeft, 99, comWidth, 21);
    form.editWorkingDir->setGeometry(kRowLeft, 99, comLeft - kGap - kRowLeft, 21);
    // The hint follows every text change, so the whole directory can be read even when the field
    // cuts it off.
    QObject::connect(form.editWorkingDir, &QLineEdit::textChanged, form.editWorkingDir,
                     &QLineEdit::setToolTip);
    // The captions are placed after the measuring so they line up with the fields' final left
    // edges.
    label(form.Panel2, "Label5", QStringLiteral("Local Report Directory"), kRowLeft, 84);
    label(form.Panel2, "Label9", QStringLiteral("COM"), comLeft, 84);
    label(form.Panel2, "Label10", QStringLiteral("Network-IP"), ipLeft, 84);
}

void MainWindowLayout::createDeviceGrid(TForm1& form) {
    // Starts with no rows; the three columns take 60 + 150 + 90 = 300 of the grid's 313 pixels.
    form.StringGrid1 = named(new QTableWidget(0, 3, &form), "StringGrid1");
    form.StringGrid1->setGeometry(939, 356, 313, 350);
    form.StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("SN/ID"), QStringLiteral("Gerät"), QStringLiteral("Source")});
    form.StringGrid1->setColumnWidth(0, 60);
    form.StringGrid1->setColumnWidth(1, 150);
    form.StringGrid1->setColumnWidth(2, 90);
    form.StringGrid1->verticalHeader()->hide();
    form.StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    // Cells are read-only and a click selects the whole row.
    form.StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    form.StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Dark cells with white text, matching the panels.
    QPalette palette = form.StringGrid1->palette();
    palette.setColor(QPalette::Base, kPanel);
    palette.setColor(QPalette::Text, Qt::white);
    form.StringGrid1->setPalette(palette);
}

}  // namespace vqs
