#include "core/editor/MatchingPairs.h"

#include "core/editor/ForthSyntax.h"

namespace kel {

namespace {

struct Token {
    WordSpot spot;
    QString upper;
};

enum class Role { None, Open, Middle, Close };

// The group a control word belongs to and its role there.
struct Control {
    int group = -1;
    Role role = Role::None;
};

Control ControlOf(const QString& upper) {
    struct Entry {
        const char* word;
        int group;
        Role role;
    };
    static const Entry table[] = {
        {":", 0, Role::Open},        {";", 0, Role::Close},     {"IF", 1, Role::Open},
        {"ELSE", 1, Role::Middle},   {"THEN", 1, Role::Close},  {"BEGIN", 2, Role::Open},
        {"WHILE", 2, Role::Middle},  {"UNTIL", 2, Role::Close}, {"AGAIN", 2, Role::Close},
        {"REPEAT", 2, Role::Close},  {"DO", 3, Role::Open},     {"?DO", 3, Role::Open},
        {"LEAVE", 3, Role::Middle},  {"LOOP", 3, Role::Close},  {"+LOOP", 3, Role::Close},
        {"CASE", 4, Role::Open},     {"OF", 4, Role::Middle},   {"ENDOF", 4, Role::Middle},
        {"ENDCASE", 4, Role::Close},
    };
    for (const Entry& e : table)
        if (upper == QLatin1String(e.word)) return {e.group, e.role};
    return {};
}

// The caret at `column` is on the word of span s (its end counts too).
bool CaretOnWord(const SyntaxSpan& s, int column) {
    return s.kind == SyntaxKind::Word && column >= s.start && column <= s.start + s.length;
}

}  // namespace

bool IsControlWordAt(const QString& line, int column) {
    SyntaxLineState state;
    for (const SyntaxSpan& s : ForthLineWords(line, state))
        if (CaretOnWord(s, column)) return ControlOf(line.mid(s.start, s.length).toUpper()).group >= 0;
    return false;
}

QList<WordSpot> MatchingWords(const QStringList& lines, int firstLine, int caretLine,
                              int caretColumn) {
    QList<Token> tokens;
    SyntaxLineState state;
    int at = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& text = lines.at(i);
        for (const SyntaxSpan& s : ForthLineWords(text, state)) {
            if (s.kind != SyntaxKind::Word) continue;
            const WordSpot spot{firstLine + i, s.start, s.length};
            if (spot.line == caretLine && CaretOnWord(s, caretColumn)) at = int(tokens.size());
            tokens.append({spot, text.mid(s.start, s.length).toUpper()});
        }
    }
    if (at < 0) return {};
    const Control here = ControlOf(tokens.at(at).upper);
    if (here.group < 0) return {};

    // The opener of the construct holding the caret's word: itself, or the
    // nearest unmatched opener of its group before it.
    int open = at;
    if (here.role != Role::Open) {
        int depth = 0;
        open = -1;
        for (int i = at - 1; i >= 0; --i) {
            const Control c = ControlOf(tokens.at(i).upper);
            if (c.group != here.group) continue;
            if (c.role == Role::Close) ++depth;
            if (c.role == Role::Open) {
                if (depth == 0) {
                    open = i;
                    break;
                }
                --depth;
            }
        }
        if (open < 0) return {};
    }
    // From the opener forward: the middles and the closer at its own depth.
    QList<WordSpot> spots{tokens.at(open).spot};
    int depth = 0;
    for (int i = open + 1; i < tokens.size(); ++i) {
        const Control c = ControlOf(tokens.at(i).upper);
        if (c.group != here.group) continue;
        if (c.role == Role::Open) {
            ++depth;
        } else if (c.role == Role::Close) {
            if (depth == 0) {
                spots.append(tokens.at(i).spot);
                return spots;
            }
            --depth;
        } else if (depth == 0) {
            spots.append(tokens.at(i).spot);
        }
    }
    return {};  // no closer: nothing is shown as a pair
}

}  // namespace kel
