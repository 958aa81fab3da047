#pragma once
// The labels of one probe's readout on the main window.

class QLabel;

namespace vqs {

struct ReadoutLabels {
    QLabel* x = nullptr;
    QLabel* y = nullptr;
    QLabel* cct = nullptr;
    QLabel* u = nullptr;
    QLabel* v = nullptr;
    QLabel* X = nullptr;
    QLabel* Y = nullptr;
    QLabel* Z = nullptr;
};

}  // namespace vqs
