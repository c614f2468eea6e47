/*
 * Builds an index of the words in an include tree during one walk, then answers lookups from it
 * without reading the files again. Scan numbers the lines as the walk delivers them, and
 * DefinitionSeenAt compares those numbers, because line numbers of different files have no common
 * order. Words are stored upper-cased, and the lookups upper-case theirs to match.
 */
#include "core/editor/IncludeTreeWords.h"

#include "core/compiler/IncludeTreeCount.h"
#include "core/editor/ForthSyntax.h"

namespace kel {

namespace {

QString LineKey(const QString& diskPath, int line) {
    return diskPath + QLatin1Char('\n') + QString::number(line);
}

}  // namespace

IncludeTreeWords IncludeTreeWords::Scan(const Program& program, const QString& topLevelFile,
                                        const QString& diskPath) {
    IncludeTreeWords words;
    int order = 0;
    QString lastFile;
    // One state serves the whole walk, so a HEX in an included file still holds for the lines read
    // after it.
    SyntaxLineState state;
    WalkIncludeTree(program, topLevelFile, diskPath, [&](const IncludeTreeLine& line) {
        if (line.diskPath != lastFile) {
            lastFile = line.diskPath;
            if (!words.files_.contains(lastFile)) words.files_.append(lastFile);
        }
        ++order;
        words.lineOrder_.insert(LineKey(line.diskPath, line.lineNumber), order);
        for (const SyntaxSpan& span : ForthLineWords(line.text, state)) {
            const WordPlace place{line.diskPath, line.lineNumber, span.start, order};
            const QString key = line.text.mid(span.start, span.length).toUpper();
            if (span.kind == SyntaxKind::DefinedName)
                words.definitions_[key].append(place);
            else
                words.uses_[key].append(place);
        }
        return true;
    });
    return words;
}

QList<WordPlace> IncludeTreeWords::Definitions(const QString& word) const {
    return definitions_.value(word.toUpper());
}

QList<WordPlace> IncludeTreeWords::Uses(const QString& word) const {
    return uses_.value(word.toUpper());
}

std::optional<WordPlace> IncludeTreeWords::DefinitionSeenAt(const QString& word,
                                                            const QString& diskPath, int line,
                                                            int column) const {
    const QList<WordPlace> all = Definitions(word);
    if (all.isEmpty()) return std::nullopt;
    const int at = lineOrder_.value(LineKey(diskPath, line), -1);
    if (at < 0) return all.last();  // a line the compile does not read
    std::optional<WordPlace> seen;
    // Places are stored in reading order, so the last one that passes wins. With definitions at
    // orders 3 and 9, a use at order 7 gets 3, and a use at order 2 falls back to 3 as the first.
    for (const WordPlace& d : all)
        if (d.order < at || (d.order == at && d.column < column)) seen = d;
    return seen ? seen : std::optional<WordPlace>(all.first());
}

}  // namespace kel
