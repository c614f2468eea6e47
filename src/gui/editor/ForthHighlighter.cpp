#include "gui/editor/ForthHighlighter.h"

#include "core/editor/SyntaxPalette.h"

#include <QSignalBlocker>
#include <QTextDocument>

namespace kel::gui {

namespace {

Rgb RgbOf(const QColor& c) {
    return {c.red(), c.green(), c.blue()};
}

constexpr SyntaxKind kKinds[] = {SyntaxKind::Comment,     SyntaxKind::Conditional,
                                 SyntaxKind::String,      SyntaxKind::Number,
                                 SyntaxKind::DefinedName, SyntaxKind::IncludeName};

}  // namespace

ForthHighlighter::ForthHighlighter(QTextDocument* document, const QColor& foreground,
                                   const QColor& background)
    : QSyntaxHighlighter(static_cast<QObject*>(document)) {
    setObjectName(QStringLiteral("ForthHighlighter"));
    SetColours(foreground, background);
    setDocument(document);
    // At once rather than at the toolkit's next turn, with the document
    // quiet: new colours are no change of the text (no changed flag, no
    // long-line check).
    const QSignalBlocker quiet(document);
    rehighlight();
}

ForthHighlighter::~ForthHighlighter() {
    // Taking the formats off the text is no change of the text either.
    if (QTextDocument* doc = document()) {
        const QSignalBlocker quiet(doc);
        setDocument(nullptr);
    }
}

void ForthHighlighter::SetColours(const QColor& foreground, const QColor& background) {
    bool same = true;
    for (SyntaxKind kind : kKinds) {
        const Rgb c = SyntaxColour(kind, RgbOf(foreground), RgbOf(background));
        QTextCharFormat format;
        format.setForeground(QColor(c.red, c.green, c.blue));
        // Only colour and underline: the glyphs keep their width, so the
        // 80 columns stay where they are.
        if (kind == SyntaxKind::IncludeName) format.setFontUnderline(true);
        QTextCharFormat& slot = formats_[static_cast<size_t>(kind)];
        if (slot != format) same = false;
        slot = format;
    }
    if (!same && document()) {
        const QSignalBlocker quiet(document());
        rehighlight();
    }
}

QTextCharFormat ForthHighlighter::FormatOf(SyntaxKind kind) const {
    return formats_[static_cast<size_t>(kind)];
}

void ForthHighlighter::highlightBlock(const QString& text) {
    SyntaxLineState state = SyntaxLineState::Decode(previousBlockState());
    for (const SyntaxSpan& span : ScanForthLine(text, state))
        setFormat(span.start, span.length, formats_[static_cast<size_t>(span.kind)]);
    setCurrentBlockState(state.Encode());
}

}  // namespace kel::gui
