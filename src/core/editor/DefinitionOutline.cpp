/*
 * Lists a text's definitions by running the editor's word scan over its lines, then finds the
 * entry a line belongs to by binary search, which relies on the line order the scan produces.
 */
#include "core/editor/DefinitionOutline.h"

#include "core/editor/ForthSyntax.h"

#include <algorithm>

namespace kel {

QList<OutlineEntry> DefinitionOutline(const QStringList& lines) {
    QList<OutlineEntry> entries;
    // Declared outside the loop so one state serves the whole text, scanned from its first line
    // on.
    SyntaxLineState state;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& text = lines.at(n);
        const QList<SyntaxSpan> words = ForthLineWords(text, state);
        for (int i = 0; i < words.size(); ++i) {
            const SyntaxSpan& s = words.at(i);
            if (s.kind != SyntaxKind::DefinedName) continue;
            // The scan gives the defining word as the span just before its name.
            QString definingWord;
            if (i > 0) definingWord = text.mid(words.at(i - 1).start, words.at(i - 1).length);
            entries.append({definingWord, text.mid(s.start, s.length), n, s.start});
        }
    }
    return entries;
}

int OutlineEntryAt(const QList<OutlineEntry>& entries, int line) {
    const auto after = std::upper_bound(entries.begin(), entries.end(), line,
                                        [](int l, const OutlineEntry& e) { return l < e.line; });
    return static_cast<int>(after - entries.begin()) - 1;
}

}  // namespace kel
