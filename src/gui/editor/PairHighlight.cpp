#include "gui/editor/PairHighlight.h"

#include "core/editor/MatchingPairs.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"

#include <QTextBlock>

namespace kel::gui {

namespace {

// How far from the caret a partner is looked for, in lines each way.
constexpr int kReach = 150;

void MarkPairs(SourceTextEdit* text) {
    const QTextCursor caret = text->textCursor();
    const QTextBlock here = caret.block();
    // Most keys leave the caret on no control word: then the lines around
    // it are not gathered and scanned at all.
    if (!IsControlWordAt(here.text(), caret.positionInBlock())) {
        if (!text->extraSelections().isEmpty()) text->setExtraSelections({});
        return;
    }
    QTextBlock first = here;
    for (int i = 0; i < kReach && first.previous().isValid(); ++i) first = first.previous();
    QStringList lines;
    QTextBlock b = first;
    for (int i = 0; b.isValid() && i <= 2 * kReach; ++i, b = b.next()) lines << b.text();
    const QList<WordSpot> spots =
        MatchingWords(lines, first.blockNumber(), here.blockNumber(), caret.positionInBlock());
    QList<QTextEdit::ExtraSelection> marks;
    const QColor base = text->palette().color(QPalette::Base);
    QTextCharFormat format;
    format.setBackground(base.lightness() > 128 ? base.darker(125) : base.lighter(160));
    for (const WordSpot& s : spots) {
        const QTextBlock block = text->document()->findBlockByNumber(s.line);
        QTextCursor c(block);
        c.setPosition(block.position() + s.start);
        c.setPosition(block.position() + s.start + s.length, QTextCursor::KeepAnchor);
        marks.append({c, format});
    }
    text->setExtraSelections(marks);
}

}  // namespace

void InstallPairHighlight(EditorWorkspace& workspace) {
    workspace.OnEditorCreated([](EditorWindow& window) {
        SourceTextEdit* text = window.text();
        QObject::connect(text, &QPlainTextEdit::cursorPositionChanged, text,
                         [text] { MarkPairs(text); });
    });
}

}  // namespace kel::gui
