// The words database build over a large real Forth corpus: gforth's own
// sources (Debian's gforth-common), behind one generated top-level file.
//
// Prints lines per second of the build, of a baseline that only reads and
// tokenises the same files and makes one indexed lookup per word, their
// ratio (goal: at most 3), and the build with one transaction per statement
// on a part of the corpus (goal: the real build at least 100 times faster).
//
//   words_build_bench [GFORTH_FOLDER] [AUTOCOMMIT_LINES]
#include "core/base/Program.h"
#include "core/compiler/SourceFile.h"
#include "core/compiler/SourceText.h"
#include "core/words/DatabasePaths.h"
#include "core/compiler/DefiningWords.h"
#include "core/words/WordsBuild.h"
#include "core/words/WordsDatabase.h"
#include "BuildPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace kel;

namespace {

// The corpus as .KEL files of at most 80-character lines, two gforth files
// to one .KEL (a build follows at most 100 INCLUDEs), and MAIN.KEL that
// includes them all. Returns the .KEL files.
QStringList WriteCorpus(const QString& gforth, const QString& folder, int* lines) {
    QStringList sources;
    QDirIterator it(gforth, {QStringLiteral("*.fs")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) sources << it.next();
    sources.sort();
    QStringList kel;
    QByteArray main;
    *lines = 0;
    const int perFile = (static_cast<int>(sources.size()) + 99) / 100;
    for (int i = 0; i < sources.size(); i += perFile) {
        const QString name = QStringLiteral("K%1").arg(kel.size() + 1, 3, 10, QLatin1Char('0'));
        QByteArray out;
        for (int j = i; j < std::min<int>(i + perFile, sources.size()); ++j) {
            QFile f(sources.at(j));
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (QByteArray line : f.readAll().split('\n')) {
                line.replace('\r', "");
                line.replace('\t', ' ');
                out += line.left(80) + "\r\n";
                ++*lines;
            }
        }
        QFile o(folder + QLatin1Char('/') + name + QStringLiteral(".KEL"));
        if (!o.open(QIODevice::WriteOnly) || o.write(out) != out.size()) return {};
        kel << o.fileName();
        main += "INCLUDE " + name.toLatin1() + "\r\n";
    }
    QFile m(folder + QStringLiteral("/MAIN.KEL"));
    if (!m.open(QIODevice::WriteOnly) || m.write(main) != main.size()) return {};
    return kel;
}

// Reading and tokenising the same files, with one indexed lookup per word.
qint64 Baseline(Program& program, const QStringList& files, const QString& database,
                int* linesRead) {
    WordsDatabase db;
    // Lookups in a copy of the template, inside one transaction as the
    // build's are.
    const QString copy = QFileInfo(files.first()).absolutePath() + QStringLiteral("/BASE.MDB");
    QFile::remove(copy);
    if (!QFile::copy(database, copy) || !db.Open(copy) || !db.BeginBatch()) return -1;
    QElapsedTimer timer;
    timer.start();
    *linesRead = 0;
    int found = 0;
    for (const QString& file : files) {
        QString name = file;
        SourceHandle handle = OpenSourceFile(program, name);
        if (!handle) return -1;
        while (!handle->AtEnd()) {
            const QString line =
                BlankStringLiterals(CompactLine(TrimTrailingSpaces(handle->ReadLine())), true);
            ++*linesRead;
            for (const QString& word : line.split(QLatin1Char(' '))) {
                if (!IsCountedWord(word)) continue;
                db.Rom().SeekEqual(word);
                if (!db.Rom().NoMatch()) ++found;
            }
        }
    }
    const qint64 ns = timer.nsecsElapsed();
    std::printf("  baseline: %d words found\n", found);
    return ns;
}

qint64 Build(Program& program, const QString& source, const QString& database, bool oneTransaction,
             int* linesRead) {
    WordsBuild build(program);
    BuildRequest request;
    request.sourcePath = source;
    request.databasePath = database;
    request.suggestionsWanted = false;
    request.makeCurrentDatabase = false;
    request.oneTransaction = oneTransaction;
    QElapsedTimer timer;
    timer.start();
    const BuildOutcome outcome = build.Run(request);
    const qint64 ns = timer.nsecsElapsed();
    *linesRead = build.LinesRead;
    if (outcome != BuildOutcome::Finished) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(build.ErrorText));
        return -1;
    }
    std::printf("  build: %d definitions recorded\n", build.DefinitionsRecorded);
    return ns;
}

double PerSecond(int lines, qint64 ns) {
    return ns > 0 ? lines * 1e9 / static_cast<double>(ns) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString gforth = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral("/usr/share/gforth");
    const int autocommitLines = argc > 2 ? std::atoi(argv[2]) : 400;

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    int corpusLines = 0;
    const QStringList files = WriteCorpus(gforth, dir.path(), &corpusLines);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no gforth sources under %s (install gforth-common)\n",
                     qPrintable(gforth));
        return 1;
    }
    std::printf("corpus: %d lines in %d files under %s\n", corpusLines,
                static_cast<int>(files.size()), qPrintable(gforth));

    Program program;
    SilentPrompter prompter;
    program.prompter = &prompter;
    program.derived.ProgramFolder = QStringLiteral(KELPC_SOURCE_DATA_DIR);
    program.derived.WindowsFolder = dir.path() + QStringLiteral("/");
    program.settings.ComputerType = QStringLiteral("4810ANS");
    program.derived.DefaultDatabasePath =
        DefaultDatabasePathFor(program.derived.ProgramFolder, program.settings.ComputerType);
    const QString source = dir.path() + QStringLiteral("/MAIN.KEL");

    int buildLines = 0, baseLines = 0;
    const qint64 buildNs = Build(program, source, dir.path() + QStringLiteral("/MAIN.MDB"), true,
                                 &buildLines);
    if (buildNs < 0) return 1;
    const qint64 baseNs = Baseline(program, files, program.derived.DefaultDatabasePath, &baseLines);
    if (baseNs < 0) return 1;
    const double build = PerSecond(buildLines, buildNs);
    const double base = PerSecond(baseLines, baseNs);
    std::printf("build, one transaction:      %9.0f lines/s (%d lines, %.3f s)\n", build,
                buildLines, buildNs / 1e9);
    std::printf("read, tokenise and look up:  %9.0f lines/s (%d lines, %.3f s)\n", base,
                baseLines, baseNs / 1e9);
    std::printf("ratio build / baseline time: %9.2f (goal <= 3)\n",
                base > 0 ? base / build : 0.0);

    // One transaction per statement, on the first lines of the corpus only:
    // on a real disk each commit waits for it.
    QFile first(files.first());
    if (!first.open(QIODevice::ReadOnly)) return 1;
    QList<QByteArray> lines = first.readAll().split('\n');
    QByteArray part;
    for (int i = 0; i < std::min<int>(autocommitLines, lines.size()); ++i) part += lines.at(i) + "\n";
    QFile partFile(dir.path() + QStringLiteral("/PART.KEL"));
    if (!partFile.open(QIODevice::WriteOnly) || partFile.write(part) != part.size()) return 1;
    partFile.close();
    int partLines = 0, batchLines = 0;
    const QString partSource = partFile.fileName();
    const qint64 autoNs = Build(program, partSource, dir.path() + QStringLiteral("/PART.MDB"),
                                false, &partLines);
    const qint64 batchNs = Build(program, partSource, dir.path() + QStringLiteral("/PARTB.MDB"),
                                 true, &batchLines);
    if (autoNs < 0 || batchNs < 0) return 1;
    // What a build costs before its first line (the template copied, the
    // database opened, the statements prepared), measured on a file of one
    // comment line and taken out, so that the figures compare the reading
    // loops themselves.
    QFile emptyFile(dir.path() + QStringLiteral("/EMPTY.KEL"));
    if (!emptyFile.open(QIODevice::WriteOnly) || emptyFile.write("\\ nothing\n") < 0) return 1;
    emptyFile.close();
    int emptyLines = 0;
    const qint64 startAuto = Build(program, emptyFile.fileName(),
                                   dir.path() + QStringLiteral("/EMPTYA.MDB"), false, &emptyLines);
    const qint64 startBatch = Build(program, emptyFile.fileName(),
                                    dir.path() + QStringLiteral("/EMPTYB.MDB"), true, &emptyLines);
    if (startAuto < 0 || startBatch < 0) return 1;
    std::printf("start of a build: %.1f ms (one transaction), %.1f ms (per statement)\n",
                startBatch / 1e6, startAuto / 1e6);
    const double autocommit = PerSecond(partLines, std::max<qint64>(1, autoNs - startAuto));
    const double batched = PerSecond(batchLines, std::max<qint64>(1, batchNs - startBatch));
    std::printf("build, transaction per statement: %9.0f lines/s (%d lines, %.3f s, start excluded)\n", autocommit,
                partLines, autoNs / 1e9);
    std::printf("build, one transaction, same lines: %7.0f lines/s (start excluded)\n", batched);
    std::printf("speed-up of one transaction: %9.1f x (goal >= 100; whole-corpus rate %.0f x)\n",
                autocommit > 0 ? batched / autocommit : 0.0,
                autocommit > 0 ? build / autocommit : 0.0);
    return 0;
}
