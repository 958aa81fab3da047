// The live readouts, the patch list and the target values of the selected patch.

#include "app/main_window_views.h"
#include "app/patch_entry_text.h"
#include "app/patch_list.h"
#include "app/tform1.h"
#include "colour/colour_conversion.h"
#include "colour/fixed_text.h"

#include <QLabel>

namespace vqs {

namespace {

// Slot 0 starts a measurement; its swatch is orange so it stands out from the patches.
const QColor kStartSwatch(224, 96, 0);

// Both probes' readouts share this layout: the tristimulus values pass 1 to fixedText, the
// chromaticities pass 4, and the CCT is printed as a plain number.
void showReading(const ReadoutLabels& labels, const Tprobevals& r) {
    labels.X->setText(fixedText(r.X, 5, 1));
    labels.Y->setText(fixedText(r.Y, 5, 1));
    labels.Z->setText(fixedText(r.Z, 5, 1));
    labels.x->setText(fixedText(r.x, 5, 4));
    labels.y->setText(fixedText(r.y, 5, 4));
    labels.u->setText(fixedText(r.up, 5, 4));
    labels.v->setText(fixedText(r.vp, 5, 4));
    labels.cct->setText(QString::number(r.cct));
}

}  // namespace

void MainWindowViews::showFirstReading() {
    showReading(window_.firstReadout, window_.state_.probe1);
}

void MainWindowViews::showSecondReading() {
    showReading(window_.secondReadout, window_.state_.probe2);
}

void MainWindowViews::showTargetValues(int slot) {
    // A slot outside the target table leaves the labels as they were.
    if (slot < 0 || slot >= kPatchSlots) return;
    const Ttarget& t = window_.state_.targets[slot];
    // targetInXy says whether targetA and targetB hold x,y or u',v'; targetChromaticity gives both
    // pairs and the CCT either way.
    const Chromaticity c = targetChromaticity(t.targetInXy, t.targetA, t.targetB);
    window_.targetx->setText(fixedText(c.x, 5, 4));
    window_.targety->setText(fixedText(c.y, 5, 4));
    window_.targetu->setText(fixedText(c.up, 5, 4));
    window_.targetv->setText(fixedText(c.vp, 5, 4));
    window_.targetcct->setText(QString::number(c.cct));
}

void MainWindowViews::fillPatchList() {
    window_.trace_.record("fillPatchList");
    // The list is rebuilt in slot order, so entry i is slot i; updatePatchLabels looks entries up
    // by that index.
    window_.colorsgsgroup->clear();
    for (int slot = 0; slot < kPatchSlots; ++slot) {
        const Ttarget& t = window_.state_.targets[slot];
        window_.colorsgsgroup->addPatch(t.name,
                                        slot == kStartSlot ? kStartSwatch : QColor(t.r, t.g, t.b));
    }
}

void MainWindowViews::updatePatchLabels(int slot) {
    auto rewrite = [this](int s) {
        // item() gives null for an index past the list's end, so such a slot is skipped.
        if (QListWidgetItem* item = window_.colorsgsgroup->item(s))
            item->setText(patchEntryText(window_.state_.patchLabels[s],
                                         window_.state_.workingReport.xyz[s],
                                         window_.state_.xyMode));
    };
    // A slot of 1 or more rewrites only that entry, and only when it is a patch slot. A slot of 0
    // or less rewrites every entry except slot 0 and the stop slot; the grid click passes -1.
    if (slot >= 1) {
        if (isPatchSlot(slot)) rewrite(slot);
        return;
    }
    for (int s = 1; s < kPatchSlots; ++s)
        if (s != kStopSlot) rewrite(s);
}

}  // namespace vqs
