// `cmake --install` into a temporary DESTDIR: the programs and the data land
// under the prefix, and the installed programs find their data there from
// any current folder, with no environment variable to point at it.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
};

Outcome RunProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QString& folder) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

}  // namespace

TEST(InstallTree, InstalledProgramsUseTheInstalledDataFromAnyFolder) {
    QTemporaryDir destdir, home, work;
    ASSERT_TRUE(destdir.isValid() && home.isValid() && work.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESTDIR", destdir.path());
    const Outcome install =
        RunProgram(KELPC_CMAKE_COMMAND, {"--install", KELPC_BINARY_DIR}, env, work.path());
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    const QString prefix = destdir.path() + KELPC_INSTALL_PREFIX;
    const QString bin = prefix + "/" KELPC_INSTALL_BINDIR;
    const QString data = prefix + "/" KELPC_INSTALL_DATADIR "/kel-pc";
    for (const char* name : {"kel-pc", "kelc", "kelsim"})
        EXPECT_TRUE(QFileInfo(bin + "/" + name).isExecutable()) << name;
    EXPECT_TRUE(QFileInfo(data + "/website/man7731/ch4kelpc.htm").isFile());
    EXPECT_TRUE(QFileInfo(data + "/website/front.htm").isFile());

    // A library file in the installed program folder, which is on the
    // default search path; the program itself in an unrelated folder.
    ASSERT_TRUE(kel::test::WriteFileBytes(data + "/INSTLIB.KEL", ": FROM-INSTALLED-DATA ;\r\n"));
    ASSERT_TRUE(kel::test::WriteFileBytes(work.path() + "/MAIN.KEL",
                                          "INCLUDE INSTLIB\r\n: MAIN FROM-INSTALLED-DATA ;\r\n"));
    QProcessEnvironment clean = QProcessEnvironment::systemEnvironment();
    clean.remove("KELPC_PROGRAM_FOLDER");
    clean.insert("KELPC_HOME", home.path() + "/");
    clean.insert("QT_QPA_PLATFORM", "offscreen");
    const Outcome unravel =
        RunProgram(bin + "/kelc", {"unravel", "MAIN.KEL", "-o", "FLAT.KEL"}, clean, work.path());
    ASSERT_EQ(unravel.exitCode, 0) << unravel.output.toStdString();
    const QByteArray flat = kel::test::ReadFileBytes(work.path() + "/FLAT.KEL");
    EXPECT_TRUE(flat.contains(": FROM-INSTALLED-DATA ;")) << flat.toStdString();
}
