#pragma once
// The trends of a history as one picture: per monitor, its white luminance and its grading over
// its reports, drawn with the charts' own axes in print style; flagged reports are marked red.

#include "reports_cli/history.h"

#include <QImage>

namespace vqs {

// Monitors beyond this many are left out of the picture; the caller says so.
inline constexpr int kMaxPlottedMonitors = 40;

QImage drawHistoryPlot(const FolderHistory& history);

}  // namespace vqs
