// `cmake --install` into a temporary DESTDIR: the programs and the data land
// under the prefix, and the installed programs find their data there from
// any current folder, with no environment variable to point at it.
#include "core/editor/RecentFiles.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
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

namespace {

// The long options a text names ("--port", "--no-echo-check").
QSet<QString> LongOptions(const QString& text) {
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z0-9-]*"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : option.globalMatch(text)) found.insert(m.captured());
    return found;
}

}  // namespace

// The installed kel-pc, started from an unrelated folder with an empty
// settings folder and no program folder set, takes its data (here: the words
// database template) from the installed share/kel-pc; --version answers
// without a window system.
TEST(InstallTree, InstalledKelPcUsesTheInstalledDataAndTellsItsVersion) {
    InstalledTree tree;
    QTemporaryDir home, work;
    ASSERT_TRUE(tree.destdir.isValid() && home.isValid() && work.isValid());
    ASSERT_EQ(tree.install.exitCode, 0) << tree.install.output.toStdString();
    const QString bin = tree.prefix + "/" KELPC_INSTALL_BINDIR;
    const QString data = tree.prefix + "/" KELPC_INSTALL_DATADIR "/kel-pc";

    QProcessEnvironment clean = QProcessEnvironment::systemEnvironment();
    clean.remove("KELPC_PROGRAM_FOLDER");
    clean.insert("KELPC_HOME", home.path() + "/");
    clean.insert("QT_QPA_PLATFORM", "offscreen");
    // The file named on the command line is looked for along the search
    // paths, the program folder first: it is only in the installed data.
    ASSERT_TRUE(kel::test::WriteFileBytes(data + "/INSTLIB.KEL", ": FROM-INSTALLED-DATA ;\r\n"));
    const Outcome start =
        RunProgram(bin + "/kel-pc", {"--close-after-start", "instlib"}, clean, work.path());
    ASSERT_EQ(start.exitCode, 0) << start.output.toStdString();
    EXPECT_EQ(kel::ReadRecentFiles(home.path() + "/KEL-PC.INI").value(0), data + "/INSTLIB.KEL");

    QProcessEnvironment bare = clean;
    bare.remove("QT_QPA_PLATFORM");
    bare.remove("DISPLAY");
    bare.remove("WAYLAND_DISPLAY");
    for (const char* name : {"kel-pc", "kelc", "kelsim"}) {
        const Outcome version = RunProgram(bin + "/" + name, {"--version"}, bare, work.path());
        EXPECT_EQ(version.exitCode, 0) << name;
        EXPECT_EQ(version.output.trimmed(), QString(name) + " " KELPC_TEST_VERSION) << name;
    }
}

// Each installed manual page lists exactly the options its installed program's
// --help lists: the pages are made from those texts.
TEST(InstallTree, ManualPagesAgreeWithTheProgramsHelp) {
    InstalledTree tree;
    ASSERT_EQ(tree.install.exitCode, 0) << tree.install.output.toStdString();
    const QString man = QStandardPaths::findExecutable("man");
    ASSERT_FALSE(man.isEmpty()) << "man-db (scripts/setup-deps.sh)";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MANWIDTH", "400");  // no line breaks or hyphens inside options
    env.remove("MANPAGER");
    env.remove("PAGER");
    for (const char* name : {"kel-pc", "kelc", "kelsim"}) {
        SCOPED_TRACE(name);
        const QString page = tree.prefix + "/" KELPC_INSTALL_MANDIR "/man1/" + name + ".1";
        ASSERT_TRUE(QFileInfo(page).isFile());
        const Outcome help = RunProgram(tree.prefix + "/" KELPC_INSTALL_BINDIR "/" + name,
                                        {"--help"}, env, tree.destdir.path());
        ASSERT_EQ(help.exitCode, 0) << help.output.toStdString();
        const Outcome shown = RunProgram(man, {"-E", "ascii", "-l", page}, env, tree.destdir.path());
        ASSERT_EQ(shown.exitCode, 0) << shown.output.toStdString();
        const QSet<QString> helpOptions = LongOptions(help.output);
        EXPECT_GE(helpOptions.size(), 2);
        EXPECT_EQ(LongOptions(shown.output), helpOptions)
            << shown.output.toStdString() << "\n---\n" << help.output.toStdString();
    }
}
