/*
 * Colours Forth source in the editor windows while the program's setting asks for it. The menu
 * command flips and saves the setting, then Apply brings every open window into line; a window
 * created later goes through Apply in the creation callback. No list of highlighters is kept: each
 * one lives as a child of its text document, so finding it there is what tells whether a window is
 * coloured.
 */
#include "gui/editor/SyntaxColouring.h"

#include "core/base/Program.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/ForthHighlighter.h"
#include "gui/editor/SourceTextEdit.h"

#include <QAction>
#include <QEvent>

namespace kel::gui {

namespace {

const char kItem[] = "mnuOSyntax";

bool ColouringOn(const Program& program) {
    return program.settings.SyntaxColoursOn();
}

// Follows the text box's colours: the editor colours are set on its palette.
class PaletteFollower : public QObject {
public:
    // The text box is the parent, so the follower lives exactly as long as the widget it points
    // to.
    explicit PaletteFollower(SourceTextEdit* text) : QObject(text), text_(text) {
        setObjectName(QStringLiteral("SyntaxPaletteFollower"));
        text->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // With colouring off there is no highlighter to update; Apply reads the palette afresh
        // when it creates one.
        if (watched == text_ && event->type() == QEvent::PaletteChange)
            if (auto* h = text_->document()->findChild<ForthHighlighter*>())
                h->SetColours(text_->palette().color(QPalette::Text),
                              text_->palette().color(QPalette::Base));
        // False lets the text box handle the event too; true would swallow it.
        return false;
    }

private:
    SourceTextEdit* text_;
};

// Can be repeated: a window already in the wanted state only gets its check mark set again.
void Apply(EditorWindow& window, bool on) {
    SourceTextEdit* text = window.text();
    ForthHighlighter* existing = HighlighterOf(window);
    if (on && !existing) {
        new ForthHighlighter(text->document(), text->palette().color(QPalette::Text),
                             text->palette().color(QPalette::Base));
    } else if (!on && existing) {
        delete existing;  // takes its formats off the text
    }
    if (QAction* item = window.action(kItem)) item->setChecked(on);
}

}  // namespace

ForthHighlighter* HighlighterOf(const EditorWindow& window) {
    return window.text()->document()->findChild<ForthHighlighter*>(QString(),
                                                                   Qt::FindDirectChildrenOnly);
}

void InstallSyntaxColouring(EditorWorkspace& workspace) {
    EditorWorkspace* editors = &workspace;
    workspace.RegisterCommand(QString::fromLatin1(kItem), [editors](EditorWindow&) {
        Program& program = editors->program();
        program.settings.SetSyntaxColours(!ColouringOn(program));
        program.WriteSettings();
        const bool on = ColouringOn(program);
        for (EditorWindow* each : editors->OpenEditors()) Apply(*each, on);
    });
    workspace.OnEditorCreated([editors](EditorWindow& window) {
        new PaletteFollower(window.text());
        Apply(window, ColouringOn(editors->program()));
    });
}

}  // namespace kel::gui
