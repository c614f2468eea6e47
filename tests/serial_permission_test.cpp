// A serial device the user may not open: the program goes on as with a board
// that never answers, and says once why, naming the device and the group that
// gives access.
#include "core/link/SerialChannel.h"
#include "support/KelcProcess.h"
#include "support/PseudoTerminal.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kel;

namespace {

// The user the child runs as when the tests run as root (root opens any
// device): Debian's "nobody".
constexpr uid_t kNobody = 65534;

}  // namespace

TEST(SerialPermission, ADeniedDeviceActsAsASilentBoardAndSaysWhyOnce) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsOpen());
    const QByteArray device = QFile::encodeName(pty.Device());
    const bool root = geteuid() == 0;
    // As root the device stays root's with no access for others; as any other
    // user the owner's own access is taken away.
    ASSERT_EQ(::chmod(device.constData(), root ? 0600 : 0000), 0);

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0777), 0);
    ASSERT_TRUE(test::WriteFileBytes(home.path() + "/prog.kel", ": SQ DUP * ;\r\n"));

    QProcess kelc;
    kelc.setWorkingDirectory(home.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELPC_HOME"), home.path());
    kelc.setProcessEnvironment(env);
    if (root) {
        kelc.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(99);
        });
    }
    kelc.start(QStringLiteral(KELC_EXE),
               {QStringLiteral("compile"), QStringLiteral("prog.kel"), QStringLiteral("--port"),
                pty.Device(), QStringLiteral("--timeout"), QStringLiteral("300")});
    const test::KelcResult r = test::FinishKelc(kelc);
    ASSERT_NE(r.exitCode, 99) << "could not drop to the unprivileged user";

    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();  // not responding, as a silent board
    const QString hint = SerialPermissionHint(pty.Device());
    EXPECT_EQ(r.err.count(hint), 1) << r.err.toStdString();
    EXPECT_TRUE(hint.contains(pty.Device()));
    EXPECT_TRUE(hint.contains(QLatin1String("dialout")));
}

// An open that fails for another reason (no such device) is not blamed on
// permissions.
TEST(SerialPermission, AMissingDeviceIsNoPermissionMatter) {
    SerialChannel serial;
    serial.Configure(QStringLiteral("/dev/kel-pc-no-such-device"), QStringLiteral("9600"));
    EXPECT_FALSE(serial.Open());
    EXPECT_FALSE(serial.OpenDenied());
}
