// Makes the picture of the README and the AppStream metainfo: the main window
// with an editor, the terminal and the compilation report of a small program
// with an include, compiled on the simulated board, grabbed offscreen.
//
//   kel-pc-screenshot OUTPUT.png KELSIM PROGRAM_FOLDER
//
// Run by scripts/screenshot.sh, so the picture can be made again whenever the
// windows change.
#include "core/app/Startup.h"
#include "core/base/Prompter.h"
#include "core/link/Link.h"
#include "gui/app/CompilerHub.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"
#include "gui/link/LinkHub.h"
#include "sim/SimProcess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace kel;
using namespace kel::gui;

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lets window events run for a while, so that what the board sends is shown.
void Settle(int ms) {
    const qint64 end = Link::SteadyTicks() + ms;
    while (Link::SteadyTicks() < end) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

int Fail(const char* what) {
    std::fprintf(stderr, "kel-pc-screenshot: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) return Fail("usage: kel-pc-screenshot OUTPUT.png KELSIM PROGRAM_FOLDER");
    const QString output = QString::fromLocal8Bit(argv[1]);

    sim::SimProcess sim;
    if (!sim.Start(QString::fromLocal8Bit(argv[2]), {QStringLiteral("--pty")}))
        return Fail(qPrintable(sim.Problem()));

    // A fixed folder, so that the captions in the picture read the same at
    // every run.
    const QString rootPath = QDir::tempPath() + QStringLiteral("/kel-pc-demo");
    QDir(rootPath).removeRecursively();
    struct RemoveAtEnd {
        QString path;
        ~RemoveAtEnd() { QDir(path).removeRecursively(); }
    } removeAtEnd{rootPath};
    struct {
        QString path() const { return folder; }
        QString folder;
    } root{rootPath};
    HostEnvironment host;
    host.windowsFolder = root.path() + QStringLiteral("/home/");
    host.programFolder = QString::fromLocal8Bit(argv[3]);
    host.legacyFolder = root.path() + QStringLiteral("/KEL/");
    host.defaultExternalEditor = QStringLiteral("/usr/bin/xdg-open");
    const QString work = root.path() + QStringLiteral("/work/");
    QDir().mkpath(host.windowsFolder);
    QDir().mkpath(work);
    if (!Write(host.windowsFolder + QStringLiteral("KEL-PC.INI"),
               "[Parameters]\r\nKEL-PC version=3.20\r\nOpening dialogue=OFF\r\n"
               "Wizard question=OFF\r\nCommunications port=COM1\r\n"
               "Intercharacter delay - KEL4810=0\r\nTimeout=3000\r\nQuiet=ON\r\n"
               "[Serial ports]\r\nCOM1=" + sim.PtyPath().toLocal8Bit() + "\r\n") ||
        !Write(work + QStringLiteral("lights.kel"),
               "\\ Traffic lights: one bit a lamp\r\n"
               "1 CONSTANT RED   2 CONSTANT AMBER   4 CONSTANT GREEN\r\n"
               "VARIABLE LAMPS\r\n"
               ": SHOW ( lamps -- ) DUP LAMPS ! . ;\r\n") ||
        !Write(work + QStringLiteral("crossing.kel"),
               "\\ A pedestrian crossing on the KEL4810\r\n"
               "INCLUDE LIGHTS\r\n"
               ": CYCLE ( -- )\r\n"
               "   GREEN SHOW  AMBER SHOW  RED SHOW  RED AMBER + SHOW ;\r\n"
               ": CROSSING ( n -- ) 0 DO CYCLE LOOP ;\r\n"))
        return Fail("cannot write the sample program");

    SilentPrompter prompter;
    auto main = std::make_unique<MainWindow>();
    main->program().prompter = &prompter;
    main->resize(1280, 800);
    if (!main->RunStartup(QString(), host)) return Fail("the program did not start");
    main->show();
    Settle(300);

    EditorWorkspace& editors = EditorWorkspace::Of(*main);
    for (EditorWindow* w : editors.OpenEditors()) w->close();
    OpenSourceWindow(editors, work + QStringLiteral("crossing.kel"));
    EditorWindow* editor = editors.CurrentEditorWindow();
    if (!editor) return Fail("the sample program did not open");
    QTest::keyClick(editor->text(), Qt::Key_F8);
    Settle(300);

    main->linkHub()->link().SendText(QStringLiteral("2 CROSSING"), true);
    Settle(800);
    editors.ShowEditor(editor->slot());
    Settle(200);

    if (!main->grab().save(output)) return Fail("cannot write the picture");
    std::printf("%s\n", qPrintable(output));
    return 0;
}
