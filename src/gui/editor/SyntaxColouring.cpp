/*
 * Creates or deletes the ForthHighlighter of an editor's document as the option is switched. Its
 * presence among the document's children is the only record of whether colouring is on: Apply and
 * HighlighterOf look it up there instead of keeping a pointer. A PaletteFollower on the text box
 * passes palette changes to whichever highlighter exists at that moment.
 */
#include "gui/editor/SyntaxColouring.h"

#include "core/base/Program.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/ForthHighlighter.h"
#include "gui/editor/SettingFlagItem.h"
#include "gui/editor/SourceTextEdit.h"

#include <QAction>
#include <QEvent>

namespace kel::gui {

namespace {

const char kItem[] = "mnuOSyntax";

// Follows the text box's colours: the editor colours are set on its palette.
class PaletteFollower : public QObject {
public:
    // Parented to the text box, so it is destroyed along with it and needs no other owner.
    explicit PaletteFollower(SourceTextEdit* text) : QObject(text), text_(text) {
        setObjectName(QStringLiteral("SyntaxPaletteFollower"));
        text->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == text_ && event->type() == QEvent::PaletteChange)
            if (auto* h = text_->document()->findChild<ForthHighlighter*>())
                h->SetColours(text_->palette().color(QPalette::Text),
                              text_->palette().color(QPalette::Base));
        // False lets the text box handle the event too, as it still has to repaint in the new
        // palette.
        return false;
    }

private:
    SourceTextEdit* text_;
};

void Apply(EditorWindow& window, bool on) {
    SourceTextEdit* text = window.text();
    ForthHighlighter* existing = HighlighterOf(window);
    // Asking for the state already in force does nothing, so a repeated call does not attach a
    // second highlighter.
    if (on && !existing) {
        new ForthHighlighter(text->document(), text->palette().color(QPalette::Text),
                             text->palette().color(QPalette::Base));
    } else if (!on && existing) {
        delete existing;  // takes its formats off the text
    }
}

}  // namespace

ForthHighlighter* HighlighterOf(const EditorWindow& window) {
    return window.text()->document()->findChild<ForthHighlighter*>(QString(),
                                                                   Qt::FindDirectChildrenOnly);
}

void InstallSyntaxColouring(EditorWorkspace& workspace) {
    // The follower comes first, so the highlighter starts from the window's colours.
    workspace.OnEditorCreated([](EditorWindow& window) { new PaletteFollower(window.text()); });
    RegisterSettingFlagItem(workspace, {QString::fromLatin1(kItem), &Settings::SyntaxColoursOn,
                                        &Settings::SetSyntaxColours, Apply});
}

}  // namespace kel::gui
