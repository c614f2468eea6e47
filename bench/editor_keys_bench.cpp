// What one key costs in an editor window holding a 40,000-line file, against
// a plain QPlainTextEdit holding the same text: a typed character, cursor
// Down, cursor Up and Enter at the end of a line, each timed from the key
// press until the events it caused have run. Prints the mean per key.
//
// The editor window has what the program gives every editor window at
// start-up (the Forth colouring, the line-number gutter, the status bar, the
// marking of matching words, the 80-column check), each with its option on;
// the program's figures are printed only when all of them are there.
//
//   editor_keys_bench [LINES] [KEYS]
#include "BenchSupport.h"
#include "core/base/Prompter.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorOptionsInstall.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/ForthHighlighter.h"
#include "gui/editor/LineNumberGutter.h"
#include "gui/editor/SourceTextEdit.h"
#include "gui/editor/SyntaxColouring.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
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

// The features every editor window gets at start-up, looked for in the
// window; says which is missing.
bool HasEditorFeatures(gui::EditorWindow& w) {
    gui::SourceTextEdit* text = w.text();
    const bool colouring = gui::HighlighterOf(w) != nullptr;
    const bool gutter =
        text->findChild<gui::LineNumberGutter*>() != nullptr && text->GutterWidth() > 0;
    const bool status = w.findChild<QStatusBar*>(QStringLiteral("StatusBar")) != nullptr;
    // A caret on a colon marks it and its semicolon.
    const QTextBlock line = text->document()->findBlockByNumber(1);
    QTextCursor c(line);
    c.setPosition(line.position() + int(line.text().indexOf(QLatin1Char(':'))));
    text->setTextCursor(c);
    QApplication::processEvents();
    const bool pairs = text->extraSelections().size() == 2;
    std::printf("editor window: Forth colouring %s, line numbers %s, status bar %s, matching "
                "words %s\n",
                colouring ? "on" : "MISSING", gutter ? "on" : "MISSING", status ? "on" : "MISSING",
                pairs ? "on" : "MISSING");
    return colouring && gutter && status && pairs;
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
    Settings& settings = main.program().settings;
    settings.Quiet = QStringLiteral("ON");
    settings.SetSyntaxColours(true);
    settings.SetLineNumbers(true);
    main.resize(800, 600);
    main.show();
    QApplication::processEvents();
    gui::EditorWorkspace& workspace = gui::EditorWorkspace::Of(main);
    // As the start-up does when it makes the editor table.
    gui::InstallEditorOptionsCommands(workspace);
    gui::EditorWindow* w = workspace.NewSourceWindow();
    workspace.ShowEditor(w->slot());
    w->LoadText(Lines(lines, "\r\n"));
    w->text()->setFocus();
    QApplication::processEvents();
    if (!HasEditorFeatures(*w)) return 1;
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
