#pragma once

#include <QString>
#include <QStringView>

namespace kel {

// What a defining word starts, and so where its definition ends.
enum class DefinitionKind {
    None = 0,        // no defining word on the rest of the line
    SingleLine = 1,  // VALUE CONSTANT 2CONSTANT VARIABLE 2VARIABLE MARKER USER DEFER: this line
    Colon = 2,       // ":": the first line, this one or later, holding ";"
    Code = 3,        // CODE: the first line holding "END-CODE"
    Create = 4,      // CREATE: a line with ";", or the first following line without ","
};

// The kind of one word (exact, case-sensitive comparison).
DefinitionKind KindOfWord(QStringView word);
inline DefinitionKind KindOfWord(const QString& word) {
    return KindOfWord(QStringView(word));
}

// Searches line from position (1-based) word by word, words being separated
// by single spaces. On a defining word returns its kind with position just
// after it (and its space); with none on the rest of the line returns None.
DefinitionKind FindDefiningWord(const QString& line, int& position);

// The name a definition gets: the text from position (1-based) up to the
// next space or the end of the line; empty when the defining word ended the
// line.
QString DefinitionName(const QString& line, int position);

// The line with the text of its strings blanked, so words inside strings are
// not counted: after ." (and on the ANS board also S"; on the other boards
// a lone ") and its space, every character up to the closing double quote
// becomes a space.
QString BlankStringLiterals(const QString& line, bool ansBoard);

// Whether CountReferences looks a word up: every non-empty word except one
// whose value as a number (its decimal prefix, rounded) is exactly -1.
bool IsCountedWord(const QString& word);

}  // namespace kel
