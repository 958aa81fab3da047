#pragma once
// The making of the main window's controls: each with its name, text, colours and place, and
// each wired to its handler. The window calls these once, while it is being built.

namespace vqs {

class TForm1;

class MainWindowLayout final {
  public:
    static void createControls(TForm1& form);
    static void connectHandlers(TForm1& form);
    static void connectCommandKeys(TForm1& form);

  private:
    static void createReadouts(TForm1& form);
    static void createChartAreas(TForm1& form);
    static void createCapturePanel(TForm1& form);
    static void createProbePanel(TForm1& form);
    static void createConnectionFields(TForm1& form);
    static void createDeviceGrid(TForm1& form);
    static void createProbeStateLabels(TForm1& form);  // tform1_feedback.cpp
    static void watchProbeControls(TForm1& form);      // tform1_probes.cpp
    static void connectChartWindow(TForm1& form);      // tform1_chart_window.cpp
    static void watchChartButtonMouse(TForm1& form);   // tform1_chart_window.cpp
};

}  // namespace vqs
