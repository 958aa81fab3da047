// Showing the selected patch in the local test-pattern window.

#include "app/main_window_views.h"
#include "app/tform1.h"
#include "app/tform2.h"

namespace vqs {

void TForm1::Button2Click() {
    if (!patternWindow_) return;
    const int p = views_->selectedSlot();
    // A slot of -1, when nothing is selected, is clamped to 0, so the patch shown still comes from
    // the target table.
    const Ttarget& t = state_.targets[std::clamp(p, 0, kLastSlot)];
    patternWindow_->showPatch(QColor(t.r, t.g, t.b));
}

bool MainWindowViews::updatePatternWindow() {
    const int p = std::max(selectedSlot(), 0);
    const Ttarget& t = window_.state_.targets[std::min(p, kLastSlot)];
    // The start slot shows white rather than its target colour.
    const QColor colour = p == kStartSlot ? QColor(255, 255, 255) : QColor(t.r, t.g, t.b);
    // When the window is absent or hidden this returns false and changes nothing.
    if (!window_.patternWindow_ || !window_.patternWindow_->isVisible()) return false;
    window_.patternWindow_->setWindowTitle(t.name);
    window_.patternWindow_->setPatchColour(colour);
    return true;
}

}  // namespace vqs
