// gtest main for every test executable: a QApplication on the offscreen
// platform and a private settings folder for this process, so tests run in
// parallel without touching the user's files or a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    home.setAutoRemove(true);
    qputenv("KELPC_HOME", home.path().toLocal8Bit() + "/");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit() + "/xdg");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
