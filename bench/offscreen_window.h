#pragma once
// The main window for benchmarks: a scratch settings store and serial folder, questions
// answered yes, timers stopped so the benchmark steps the ticks itself.

#include "app/application.h"
#include "data/settings_store.h"
#include "platform/ini_settings_store.h"
#include "sim/answering_prompter.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>

namespace vqs::bench {

struct OffscreenWindow {
    QTemporaryDir dir;
    sim::AnsweringPrompter prompter;
    FixedClock clock{QDate(2026, 12, 10), QTime(10, 0)};
    IniSettingsStore store{dir.filePath("VQS1.0.ini"), kSettingsBaseKey};
    AppServices services{prompter, clock, store};
    AppState state;
    Windows windows;

    OffscreenWindow() {
        qputenv("VQS_SERIAL_DIR", dir.filePath("serial").toLocal8Bit());
        // Discovery and the date message stay on loopback.
        const QString network = QStringLiteral("NETWORKIP");
        store.writeText(settingKey(network), settingValueName(network), "127.0.0.1");
    }

    // Creates the windows; call once the benchmark's own setting (files, instruments) is ready.
    TForm1& open() {
        windows = createWindows(state, services);
        windows.form1->Timer1->stop();
        windows.form1->Timer2->stop();
        return *windows.form1;
    }

    // Runs the window's ticks for up to eight seconds of its time until the first probe list
    // holds `probes` entries (the CS-2000's port search finds it on its third housekeeping tick
    // after the first answer); whether it does.
    bool tickUntilProbesListed(int probes) {
        TForm1& form = *windows.form1;
        for (int second = 0; second < 8 && form.firstSM->count() < probes; ++second) {
            form.Timer2Timer();
            for (int i = 0; i < 10; ++i) {
                form.Timer1Timer();
                QCoreApplication::processEvents();
            }
        }
        return form.firstSM->count() >= probes;
    }
};

// main() of a benchmark that needs widgets.
inline int runOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VQS_LOOPBACK_ONLY", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vqs::bench
