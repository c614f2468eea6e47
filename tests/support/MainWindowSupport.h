#pragma once

// Main windows of a test's own: every one answers through a recording
// prompter and keeps its settings in a folder of the test, never the user's.
#include "gui/app/MainWindow.h"
#include "support/RecordingPrompter.h"
#include "support/TestHost.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace kel::test {

// A new main window answering through `prompter`.
inline std::unique_ptr<gui::MainWindow> NewMainWindow(RecordingPrompter& prompter) {
    auto window = std::make_unique<gui::MainWindow>();
    window->program().prompter = &prompter;
    return window;
}

// A main window without the start-up, shown, its settings in
// `settingsFolder` (ending in a separator), no pacing delay and a Timeout of
// 500 ms, so a board that never answers ends a wait soon.
inline std::unique_ptr<gui::MainWindow> ShownMainWindow(RecordingPrompter& prompter,
                                                        const QString& settingsFolder) {
    auto window = NewMainWindow(prompter);
    Program& program = window->program();
    program.derived.WindowsFolder = settingsFolder;
    program.settings.Delay4810 = QStringLiteral("0");
    program.settings.Timeout = QStringLiteral("500");
    window->show();
    return window;
}

// kel-pc's start-up in main windows of the test's own, under a temporary
// host (settings in its home/ folder) with a recording prompter.
struct TestStartup {
    QTemporaryDir dir;
    HostEnvironment host = TestHost(dir.path());
    RecordingPrompter prompter;

    // Settings whose delays are already calibrated, so the start measures
    // nothing.
    void WriteCalibrated() { ASSERT_TRUE(WriteCalibratedSettings(host)); }

    // A new main window after its start-up under the host, not shown yet.
    std::unique_ptr<gui::MainWindow> StartHidden(const QString& commandLine = {}) {
        auto window = NewMainWindow(prompter);
        EXPECT_TRUE(window->RunStartup(commandLine, host));
        return window;
    }
    // The same, shown.
    std::unique_ptr<gui::MainWindow> Start(const QString& commandLine = {}) {
        auto window = StartHidden(commandLine);
        window->show();
        return window;
    }
};

}  // namespace kel::test
