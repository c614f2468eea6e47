// The outline of a 40,000-line file: one scan of the text for its
// definitions (what a pause in typing costs while the outline is shown),
// against splitting the same lines into words; and characters typed in a row
// and caret moves down the text in an editor window with the outline shown,
// against the same window with it hidden (what a key costs with the outline
// on).
//
//   outline_bench [LINES] [KEYS]
#include "BenchSupport.h"
#include "core/base/Prompter.h"
#include "core/editor/DefinitionOutline.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/OutlineDock.h"
#include "gui/editor/SourceTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <functional>

using namespace kel;
using namespace kel::bench;

namespace {

// A program of definitions, comments and strings, a definition every other line.
QStringList SourceLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
            case 0:
                lines << QStringLiteral(": W%1 ( n -- n ) %1 DUP * SWAP DROP ;").arg(i);
                break;
            case 1:
                lines << QStringLiteral("   .\" text %1\" CR \\ a comment").arg(i);
                break;
            case 2:
                lines << QStringLiteral("%1 CONSTANT C%1").arg(i);
                break;
            default:
                lines << QStringLiteral("W%1 C%1 + .").arg(i - 1);
                break;
        }
    }
    return lines;
}

struct KeyCosts {
    double typed = 0, down = 0;  // milliseconds a key
};

// Milliseconds a key, the events each key caused run before the next.
double TimeKeyRun(int keys, const std::function<void()>& press) {
    const double t0 = WallSeconds();
    for (int i = 0; i < keys; ++i) {
        press();
        QApplication::processEvents();
    }
    return (WallSeconds() - t0) * 1000 / keys;
}

KeyCosts TimeKeys(gui::EditorWindow* w, int lines, int keys) {
    KeyCosts k;
    auto place = [w](int line) {
        w->text()->setTextCursor(QTextCursor(w->text()->document()->findBlockByNumber(line)));
    };
    const int middle = lines / 2;
    // Typed in a row, as a word is: the caret stays in one definition.
    place(middle);
    QApplication::processEvents();
    QWidget* text = w->text();
    k.typed = TimeKeyRun(keys, [text] { QTest::keyClick(text, 'x'); });
    place(middle - keys - 5);
    QApplication::processEvents();
    k.down = TimeKeyRun(keys, [text] { QTest::keyClick(text, Qt::Key_Down); });
    return k;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(100, atoi(argv[1])) : 40000;
    const int keys = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    const QStringList source = SourceLines(lines);

    // The scan, best of five, against the plainest split into words.
    double bestScan = 1e9, bestSplit = 1e9;
    qsizetype found = 0, words = 0;
    for (int round = 0; round < 5; ++round) {
        double t0 = WallSeconds();
        found = DefinitionOutline(source).size();
        bestScan = std::min(bestScan, WallSeconds() - t0);
        t0 = WallSeconds();
        words = 0;
        for (const QString& line : source)
            words += line.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        bestSplit = std::min(bestSplit, WallSeconds() - t0);
    }

    // Keys in an editor window with the outline hidden, then shown; two
    // rounds taking turns, the better one counting.
    QTemporaryDir home;
    SilentPrompter prompter;
    gui::MainWindow main;
    main.program().prompter = &prompter;
    main.program().derived.WindowsFolder = home.path() + QLatin1Char('/');
    main.program().settings.Quiet = QStringLiteral("ON");
    main.resize(1000, 700);
    main.show();
    QApplication::processEvents();
    gui::EditorWorkspace& workspace = gui::EditorWorkspace::Of(main);
    gui::OutlineDock& dock = gui::OutlineDock::Install(workspace);
    gui::EditorWindow* w = workspace.NewSourceWindow();
    workspace.ShowEditor(w->slot());
    w->LoadText(source.join(QStringLiteral("\r\n")));
    w->text()->setFocus();
    QApplication::processEvents();

    KeyCosts hidden{1e9, 1e9}, shown{1e9, 1e9};
    for (int round = 0; round < 2; ++round) {
        for (bool on : {false, true}) {
            dock.setVisible(on);
            if (on) dock.Rescan();
            w->text()->setFocus();
            QApplication::processEvents();
            const KeyCosts k = TimeKeys(w, lines, keys);
            KeyCosts& best = on ? shown : hidden;
            best.typed = std::min(best.typed, k.typed);
            best.down = std::min(best.down, k.down);
        }
    }
    // A rescan after an edit that changes every line number: the scan and
    // the list filled again, drawn.
    double bestRescan = 1e9;
    for (int round = 0; round < 3; ++round) {
        QTextCursor top(w->text()->document());
        top.insertText(QStringLiteral(": NEW%1 ;\n").arg(round));
        QApplication::processEvents();
        const double t0 = WallSeconds();
        dock.Rescan();
        QApplication::processEvents();
        bestRescan = std::min(bestRescan, WallSeconds() - t0);
    }
    const qsizetype listed = dock.list()->count();
    w->setChanged(false);

    std::printf("%d lines, %lld definitions (%lld listed), %lld words; %d keys of each kind\n",
                lines, static_cast<long long>(found), static_cast<long long>(listed),
                static_cast<long long>(words), keys);
    PrintRatio(QStringLiteral("outline scan of the text, milliseconds"), bestScan * 1000,
               bestSplit * 1000, "ms", QStringLiteral("scan <= 100 ms"));
    PrintRatio(QStringLiteral("rescan of the dock after an edit, milliseconds"), bestRescan * 1000,
               bestScan * 1000, "ms", QStringLiteral("rescan <= 100 ms"));
    PrintRatio(QStringLiteral("typed character, outline shown, ms a key"), shown.typed,
               hidden.typed, "ms", QStringLiteral("<= 1.2"));
    // Every other line starts a definition here, so the list's current item
    // moves (and is drawn again) at every other key.
    PrintRatio(QStringLiteral("cursor Down, outline shown, ms a key"), shown.down, hidden.down,
               "ms", QStringLiteral("<= 2"));
    return 0;
}
