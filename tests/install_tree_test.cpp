// `cmake --install` into a temporary DESTDIR: the programs and the data land
// under the prefix, and the installed programs find their data there from
// any current folder, with no environment variable to point at it.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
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

// The installed tree of one test: DESTDIR, prefix and the install's outcome.
struct InstalledTree {
    QTemporaryDir destdir;
    Outcome install;
    QString prefix;
    InstalledTree() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", destdir.path());
        install =
            RunProgram(KELPC_CMAKE_COMMAND, {"--install", KELPC_BINARY_DIR}, env, destdir.path());
        prefix = destdir.path() + KELPC_INSTALL_PREFIX;
    }
};

TEST(InstallTree, DesktopFilesAreInstalledInTheirPlacesAndValidate) {
    InstalledTree tree;
    ASSERT_EQ(tree.install.exitCode, 0) << tree.install.output.toStdString();
    const QString share = tree.prefix + "/" KELPC_INSTALL_DATADIR;
    const QString desktop = share + "/applications/kel-pc.desktop";
    const QString metainfo = share + "/metainfo/org.example.KelPc.metainfo.xml";
    const QString mime = share + "/mime/packages/kel-pc.xml";
    EXPECT_TRUE(QFileInfo(share + "/icons/hicolor/scalable/apps/kel-pc.svg").isFile());
    const QByteArray entry = kel::test::ReadFileBytes(desktop);
    EXPECT_TRUE(entry.contains("\nExec=kel-pc %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=text/x-kel;\n"));
    EXPECT_TRUE(entry.contains("\nCategories=Development;"));
    const QByteArray types = kel::test::ReadFileBytes(mime);
    EXPECT_TRUE(types.contains("<mime-type type=\"text/x-kel\">"));
    EXPECT_TRUE(types.contains("<glob pattern=\"*.kel\"/>"));
    EXPECT_TRUE(types.contains("<glob pattern=\"*.KEL\"/>"));

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString validateDesktop = QStandardPaths::findExecutable("desktop-file-validate");
    const QString appstream = QStandardPaths::findExecutable("appstreamcli");
    ASSERT_FALSE(validateDesktop.isEmpty()) << "desktop-file-utils (scripts/setup-deps.sh)";
    ASSERT_FALSE(appstream.isEmpty()) << "appstream (scripts/setup-deps.sh)";
    const Outcome d = RunProgram(validateDesktop, {desktop}, env, tree.destdir.path());
    EXPECT_EQ(d.exitCode, 0) << d.output.toStdString();
    const Outcome a =
        RunProgram(appstream, {"validate", "--no-net", metainfo}, env, tree.destdir.path());
    EXPECT_EQ(a.exitCode, 0) << a.output.toStdString();
}

TEST(InstallTree, InstalledProgramsUseTheInstalledDataFromAnyFolder) {
    InstalledTree tree;
    QTemporaryDir home, work;
    ASSERT_TRUE(tree.destdir.isValid() && home.isValid() && work.isValid());
    ASSERT_EQ(tree.install.exitCode, 0) << tree.install.output.toStdString();

    const QString prefix = tree.prefix;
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
