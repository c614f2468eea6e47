#include "core/words/BoardWords.h"

#include "core/base/Program.h"
#include "core/words/WordsDatabase.h"

#include <QStringList>

namespace kel {

QStringList WordsDatabasesFor(const Program& program, const QString& sourcePath) {
    QStringList paths;
    if (sourcePath.size() > 4)
        paths << sourcePath.left(sourcePath.size() - 4) + QStringLiteral(".MDB");
    if (!program.derived.DefaultDatabasePath.isEmpty())
        paths << program.derived.DefaultDatabasePath;
    return paths;
}

std::optional<QString> BoardWordDescription(const Program& program, const QString& sourcePath,
                                            const QString& word) {
    QStringList keys{word};
    if (word.toUpper() != word) keys << word.toUpper();
    for (const QString& path : WordsDatabasesFor(program, sourcePath)) {
        WordsDatabase database;
        if (!database.Open(path)) continue;
        IndexedTable& rom = database.Rom();
        for (const QString& key : keys) {
            if (!rom.SeekEqual(key) || rom.NoMatch()) continue;
            // A record with a File is a word of some program, not the board's.
            if (!rom.Field(words::kFile).isNull()) continue;
            return rom.Field(words::kDefinition).toString().trimmed();
        }
    }
    return std::nullopt;
}

QString BoardWordMessage(const QString& word, const QString& description) {
    QString text = word.toUpper() + QStringLiteral(" is the board's own word");
    if (description.isEmpty()) return text + QLatin1Char('.');
    return text + QStringLiteral(": ") + description;
}

}  // namespace kel
