#pragma once

// A connection of the program to a kelsim board of the test's own, over
// either of the two paths a real board is reached by.
#include "TestBuildPaths.h"
#include "core/app/DerivedPaths.h"
#include "core/base/HostFolders.h"
#include "core/base/Program.h"
#include "core/link/Connection.h"
#include "sim/SimProcess.h"
#include "support/LinkTestSupport.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

namespace kel::test {

enum class KelsimPath { Pty, Tcp };

// A program of the test's own for a compile engine against kelsim: its
// questions recorded by `prompter`, events run while it waits for the board,
// its folders under the test's home, and no delay between the characters
// sent to the ANS board.
inline void PrepareProgramForKelsim(Program& program, RecordingPrompter& prompter) {
    program.prompter = &prompter;
    program.yield = [] { QCoreApplication::processEvents(); };
    program.derived.WindowsFolder = TestHome();
    SetDerivedPaths(program.derived, ProgramFolder(), LegacyFolder());
    program.settings.Delay4810 = QStringLiteral("0");
}

// Starts kelsim with `arguments` added and connects `connection` to it:
// over its pseudo-terminal, mapped to COM1 in the program's settings file,
// or over loopback TCP with its heartbeat. False (the test failing with the
// reason) when the board did not start or the connection did not open.
inline bool ConnectToKelsim(Program& program, Connection& connection, sim::SimProcess& sim,
                            KelsimPath path, const QStringList& arguments = {}) {
    if (path == KelsimPath::Pty) {
        if (!sim.Start(QStringLiteral(KELSIM_EXE),
                       QStringList{QStringLiteral("--pty")} + arguments)) {
            ADD_FAILURE() << sim.Problem().toStdString();
            return false;
        }
        program.settings.CommPort = QStringLiteral("COM1");
        program.WriteSettings();
        if (!MapSerialPort(program.SettingsFilePath(), 1, sim.PtyPath())) {
            ADD_FAILURE() << "the settings file took no serial port";
            return false;
        }
        connection.OpenSerialPort();
    } else {
        if (!sim.Start(QStringLiteral(KELSIM_EXE),
                       QStringList{QStringLiteral("--tcp"), QStringLiteral("0"),
                                   QStringLiteral("--heartbeat"), QStringLiteral("0")} +
                           arguments)) {
            ADD_FAILURE() << sim.Problem().toStdString();
            return false;
        }
        program.settings.CommPort = QStringLiteral("COM0");
        program.settings.RemoteAddress = QStringLiteral("127.0.0.1");
        program.settings.RemotePort = QString::number(sim.TcpPort());
        connection.tcp().SetHeartbeatPort(static_cast<quint16>(sim.HeartbeatPort()));
        connection.ConnectRemote();
    }
    return connection.IsConnected();
}

}  // namespace kel::test
