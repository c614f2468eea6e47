#pragma once

// A program state for words database tests: a temporary program folder with a
// small real template database for the board 4810ANS, a work folder for
// sources, and a recording prompter.
#include "core/app/DerivedPaths.h"
#include "core/base/Program.h"
#include "core/words/TemplateSource.h"
#include "core/words/WordsBuild.h"
#include "core/words/WordsDatabase.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace kel::test {

struct WordRecord {
    bool found = false;
    QVariant definition, file, references;
};

class WordsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        program.prompter = &prompter;
        program.derived.WindowsFolder = root.path() + QStringLiteral("/home/");
        QDir().mkpath(program.derived.WindowsFolder);
        SetDerivedPaths(program.derived, root.path() + QStringLiteral("/program"),
                        root.path() + QStringLiteral("/KEL/"));
        program.settings.ComputerType = QStringLiteral("4810ANS");
        program.derived.DefaultDatabasePath =
            DefaultDatabasePathFor(program.derived.ProgramFolder, program.settings.ComputerType);
        QDir().mkpath(QFileInfo(program.derived.DefaultDatabasePath).absolutePath());
        work = root.path() + QStringLiteral("/work/");
        QDir().mkpath(work);
        MakeTemplate(program.derived.DefaultDatabasePath, romWords);
    }

    // A template holding the given ROM words (each described as "rom <word>")
    // and one suggestion row.
    static void MakeTemplate(const QString& path, const QStringList& words) {
        QVector<TemplateWord> list;
        for (const QString& w : words) list.append({w, QStringLiteral("rom ") + w});
        QString error;
        ASSERT_TRUE(WriteTemplateDatabase(
            path, list, {{QStringLiteral("1 +"), QStringLiteral("1+"), QStringLiteral("one word")}},
            &error))
            << qPrintable(error);
    }

    // Writes a source file with CR LF line ends under the work folder.
    QString Source(const QString& name, const QStringList& lines) {
        QByteArray bytes;
        for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
        const QString path = work + name;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    // Runs the build headless on path, suggestions as given.
    BuildOutcome Build(const QString& path, bool suggestions = false) {
        BuildRequest request;
        request.sourcePath = path;
        request.suggestionsWanted = suggestions;
        return build.Run(request);
    }

    // The record of word in the database at path, read back through a fresh
    // connection (so what is on disk is what is checked).
    static WordRecord Record(const QString& path, const QString& word) {
        WordsDatabase db;
        WordRecord r;
        if (!db.Open(path) || !db.Rom().SeekEqual(word) || db.Rom().NoMatch()) return r;
        r.found = true;
        r.definition = db.Rom().Field(words::kDefinition);
        r.file = db.Rom().Field(words::kFile);
        r.references = db.Rom().Field(words::kReferences);
        return r;
    }

    static QStringList AllWords(const QString& path) {
        WordsDatabase db;
        QStringList list;
        if (!db.Open(path) || !db.Rom().MoveFirst()) return list;
        while (!db.Rom().EndOfTable()) {
            list << db.Rom().Field(words::kWord).toString();
            db.Rom().MoveNext();
        }
        return list;
    }

    QString Database(const QString& source) const {
        return source.left(source.size() - 4) + QStringLiteral(".MDB");
    }

    QTemporaryDir root{TestHome() + QStringLiteral("words-XXXXXX")};
    RecordingPrompter prompter;
    Program program;
    WordsBuild build{program};
    QString work;
    QStringList romWords{QStringLiteral("DUP"),  QStringLiteral("*"),    QStringLiteral("+"),
                         QStringLiteral("."),    QStringLiteral("SWAP"), QStringLiteral("DROP"),
                         QStringLiteral("EMIT"), QStringLiteral(":"),    QStringLiteral(";")};
};

}  // namespace kel::test
