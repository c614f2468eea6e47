#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kel {

class Program;

// A place of a word in an include tree.
struct WordPlace {
    QString diskPath;  // the real file
    int line = 0;      // 1-based
    int column = 0;    // 0-based start of the word
    int order = 0;     // position in the order the compile reads the lines
    bool operator==(const WordPlace& o) const {
        return diskPath == o.diskPath && line == o.line && column == o.column;
    }
};

// Every definition and every use of a word in the include tree of one file,
// read as a compilation reads it (WalkIncludeTree: the INCLUDE rule, the
// search paths, each file once) and split into words by the editor's Forth
// scan (comments and strings hold no words). Words are compared whatever
// their letter case, as the boards find them. No board is needed.
class IncludeTreeWords {
public:
    static IncludeTreeWords Scan(const Program& program, const QString& topLevelFile,
                                 const QString& diskPath);

    // Definitions of the word, in the order the compile reads them.
    QList<WordPlace> Definitions(const QString& word) const;
    // Every use (not the definitions), in that order.
    QList<WordPlace> Uses(const QString& word) const;
    // The definition a use at (diskPath, line) compiles against: the last
    // one read before that line (or earlier on it); when there is none
    // before, the first one after (a word used before it is defined).
    std::optional<WordPlace> DefinitionSeenAt(const QString& word, const QString& diskPath,
                                              int line, int column = 0) const;
    // The files of the tree, in the order they were first read.
    const QStringList& Files() const { return files_; }

private:
    QHash<QString, QList<WordPlace>> definitions_;  // by upper-case word
    QHash<QString, QList<WordPlace>> uses_;
    QHash<QString, int> lineOrder_;  // "path\nline" -> order
    QStringList files_;
};

}  // namespace kel
