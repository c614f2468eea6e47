#pragma once

#include "core/editor/ForthSyntax.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

namespace kel::gui {

// The toolkit's side of the Forth colouring: each line (block) is scanned on
// its own by the core's ScanForthLine, with the number base carried from
// line to line as the block state, so a key costs the scan of its line (and
// of the lines after it only while their base changes).
class ForthHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    ForthHighlighter(QTextDocument* document, const QColor& foreground, const QColor& background);
    ~ForthHighlighter() override;

    // New editor colours: every kind's colour is derived again.
    void SetColours(const QColor& foreground, const QColor& background);
    QTextCharFormat FormatOf(SyntaxKind kind) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    std::array<QTextCharFormat, 6> formats_;
};

}  // namespace kel::gui
