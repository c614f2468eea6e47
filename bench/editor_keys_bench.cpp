// What one key costs in an editor window holding a 40,000-line file, against
// a plain QPlainTextEdit holding the same text: a typed character, cursor
// Down, cursor Up and Enter at the end of a line, each timed from the key
// press until the events it caused have run. Prints the mean per key.
//
//   editor_keys_bench [LINES] [KEYS]
#include "BenchSupport.h"
#include "core/base/Prompter.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <functional>

using namespace kel;
using namespace kel::bench;

namespace {

struct Keys {
    double typed = 0, down = 0, up = 0, enter = 0;  // milliseconds a key
};

Keys Better(const Keys& a, const Keys& b) {
    return {std::min(a.typed, b.typed), std::min(a.down, b.down), std::min(a.up, b.up),
            std::min(a.enter, b.enter)};
}

double TimeKey(QWidget* target, Qt::Key key, char text = 0) {
    const double t0 = WallSeconds();
    if (text)
        QTest::keyClick(target, text);
    else
        QTest::keyClick(target, key);
    QApplication::processEvents();
    return (WallSeconds() - t0) * 1000;
}

// place(line, atEnd) puts the caret at the start or end of a line; the
// placing is not timed.
Keys TimeKeys(QWidget* target, int lines, int keys, const std::function<void(int, bool)>& place) {
    Keys k;
    const int middle = lines / 2;
    for (int i = 0; i < keys; ++i) {
        place(middle + 2 * i, false);
        k.typed += TimeKey(target, Qt::Key_X, 'x');
    }
    place(middle - keys - 5, false);
    for (int i = 0; i < keys; ++i) k.down += TimeKey(target, Qt::Key_Down);
    for (int i = 0; i < keys; ++i) k.up += TimeKey(target, Qt::Key_Up);
    for (int i = 0; i < keys; ++i) {
        place(middle + 4 * i + 1, true);
        k.enter += TimeKey(target, Qt::Key_Return);
    }
    k.typed /= keys;
    k.down /= keys;
    k.up /= keys;
    k.enter /= keys;
    return k;
}

QString Lines(int count, const char* separator) {
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i) text += QLatin1String(separator);
        text += QStringLiteral("    : W%1  %1 DUP * SWAP DROP ;").arg(i);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(100, atoi(argv[1])) : 40000;
    const int keys = argc > 2 ? std::max(1, atoi(argv[2])) : 100;

    // The plain text box, in a main window of its own.
    QMainWindow plainWindow;
    auto* plain = new QPlainTextEdit(&plainWindow);
    plainWindow.setCentralWidget(plain);
    plainWindow.resize(800, 600);
    plainWindow.show();
    plain->setPlainText(Lines(lines, "\n"));
    plain->setFocus();
    QApplication::processEvents();
    const auto placePlain = [&](int line, bool atEnd) {
        QTextCursor c(plain->document()->findBlockByNumber(line));
        if (atEnd) c.movePosition(QTextCursor::EndOfBlock);
        plain->setTextCursor(c);
    };

    // An editor window of kel-pc's main window.
    QTemporaryDir home;
    SilentPrompter prompter;
    gui::MainWindow main;
    main.program().prompter = &prompter;
    main.program().derived.WindowsFolder = home.path() + QLatin1Char('/');
    main.program().settings.Quiet = QStringLiteral("ON");
    main.resize(800, 600);
    main.show();
    QApplication::processEvents();
    gui::EditorWorkspace& workspace = gui::EditorWorkspace::Of(main);
    gui::EditorWindow* w = workspace.NewSourceWindow();
    workspace.ShowEditor(w->slot());
    w->LoadText(Lines(lines, "\r\n"));
    w->text()->setFocus();
    QApplication::processEvents();
    const auto placeEditor = [&](int line, bool atEnd) {
        QTextCursor c(w->text()->document()->findBlockByNumber(line));
        if (atEnd) c.movePosition(QTextCursor::EndOfBlock);
        w->text()->setTextCursor(c);
    };

    // Two rounds each, taking turns, the better round counting: the first
    // keys of a process pay for warming up.
    Keys reference, editor;
    for (int round = 0; round < 2; ++round) {
        plainWindow.show();
        plain->setFocus();
        QApplication::processEvents();
        const Keys r = TimeKeys(plain, lines, keys, placePlain);
        plainWindow.hide();
        main.activateWindow();
        w->text()->setFocus();
        QApplication::processEvents();
        const Keys e = TimeKeys(w->text(), lines, keys, placeEditor);
        reference = round == 0 ? r : Better(reference, r);
        editor = round == 0 ? e : Better(editor, e);
    }
    w->setChanged(false);

    std::printf("%d lines, %d keys of each kind\n", lines, keys);
    PrintRatio(QStringLiteral("typed character, ms a key"), editor.typed, reference.typed, "ms",
               QStringLiteral("<= 2"));
    PrintRatio(QStringLiteral("cursor Down, ms a key"), editor.down, reference.down, "ms",
               QStringLiteral("<= 2"));
    PrintRatio(QStringLiteral("cursor Up, ms a key"), editor.up, reference.up, "ms",
               QStringLiteral("<= 2"));
    PrintRatio(QStringLiteral("Enter at a line's end, ms a key"), editor.enter, reference.enter,
               "ms", QStringLiteral("<= 2"));
    return 0;
}
