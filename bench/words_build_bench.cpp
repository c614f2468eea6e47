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

struct BuildTimes {
    qint64 whole = -1;  // the whole run
    // From the progress display (the template copied, the database opened)
    // to the words window shown again (the last commit made, the file
    // closed): the reading loop and what it wrote.
    qint64 reading = -1;
    int definitions = 0;
};

BuildTimes Build(Program& program, const QString& source, const QString& database,
                 bool oneTransaction, int* linesRead) {
    WordsBuild build(program);
    BuildRequest request;
    request.sourcePath = source;
    request.databasePath = database;
    request.suggestionsWanted = false;
    request.makeCurrentDatabase = false;
    request.oneTransaction = oneTransaction;
    QElapsedTimer timer;
    qint64 readingStart = -1, readingEnd = -1;
    build.hooks.showProgressDisplay = [&](const QString&) { readingStart = timer.nsecsElapsed(); };
    build.hooks.showWordsWindow = [&] { readingEnd = timer.nsecsElapsed(); };
    timer.start();
    const BuildOutcome outcome = build.Run(request);
    BuildTimes times;
    times.whole = timer.nsecsElapsed();
    *linesRead = build.LinesRead;
    if (outcome != BuildOutcome::Finished || readingStart < 0 || readingEnd < 0) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(build.ErrorText));
        return {};
    }
    times.reading = readingEnd - readingStart;
    times.definitions = build.DefinitionsRecorded;
    return times;
}

// The best of `rounds` builds of source, each on a fresh copy of the template.
BuildTimes BestBuild(Program& program, const QString& source, const QString& database,
                     bool oneTransaction, int rounds, int* linesRead) {
    BuildTimes best;
    for (int i = 0; i < rounds; ++i) {
        const BuildTimes times = Build(program, source, database, oneTransaction, linesRead);
        if (times.reading < 0) return {};
        if (best.reading < 0 || times.reading < best.reading) best = times;
    }
    return best;
}

double PerSecond(int lines, qint64 ns) {
    return ns > 0 ? lines * 1e9 / static_cast<double>(ns) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString gforth =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/share/gforth");
    const int autocommitLines = argc > 2 ? std::atoi(argv[2]) : 2000;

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
    const BuildTimes whole =
        Build(program, source, dir.path() + QStringLiteral("/MAIN.MDB"), true, &buildLines);
    if (whole.whole < 0) return 1;
    std::printf("  build: %d definitions recorded\n", whole.definitions);
    const qint64 buildNs = whole.whole;
    const qint64 baseNs = Baseline(program, files, program.derived.DefaultDatabasePath, &baseLines);
    if (baseNs < 0) return 1;
    const double build = PerSecond(buildLines, buildNs);
    const double base = PerSecond(baseLines, baseNs);
    std::printf("build, one transaction:      %9.0f lines/s (%d lines, %.3f s)\n", build,
                buildLines, buildNs / 1e9);
    std::printf("read, tokenise and look up:  %9.0f lines/s (%d lines, %.3f s)\n", base, baseLines,
                baseNs / 1e9);
    std::printf("ratio build / baseline time: %9.2f (goal <= 3)\n", base > 0 ? base / build : 0.0);

    // One transaction per statement, on the first lines of the corpus only:
    // on a real disk each commit waits for it. The same lines are built
    // with one transaction; each way the best of three rounds counts.
    QByteArray part;
    int partWanted = autocommitLines;
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return 1;
        QList<QByteArray> lines = f.readAll().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        for (int i = 0; i < lines.size() && partWanted > 0; ++i, --partWanted)
            part += lines.at(i) + "\n";
        if (partWanted == 0) break;
    }
    QFile partFile(dir.path() + QStringLiteral("/PART.KEL"));
    if (!partFile.open(QIODevice::WriteOnly) || partFile.write(part) != part.size()) return 1;
    partFile.close();
    int partLines = 0, batchLines = 0;
    const QString partSource = partFile.fileName();
    const BuildTimes autoTimes = BestBuild(
        program, partSource, dir.path() + QStringLiteral("/PART.MDB"), false, 3, &partLines);
    const BuildTimes batchTimes = BestBuild(
        program, partSource, dir.path() + QStringLiteral("/PARTB.MDB"), true, 3, &batchLines);
    if (autoTimes.reading < 0 || batchTimes.reading < 0) return 1;
    const double autocommit = PerSecond(partLines, autoTimes.reading);
    const double batched = PerSecond(batchLines, batchTimes.reading);
    std::printf(
        "start of a build (template copied, database opened): %.1f ms (one transaction), "
        "%.1f ms (per statement), not counted below\n",
        (batchTimes.whole - batchTimes.reading) / 1e6, (autoTimes.whole - autoTimes.reading) / 1e6);
    std::printf("build, transaction per statement: %9.0f lines/s (%d lines, %.3f s)\n", autocommit,
                partLines, autoTimes.reading / 1e9);
    std::printf("build, one transaction, same lines: %7.0f lines/s (%d lines, %.3f s)\n", batched,
                batchLines, batchTimes.reading / 1e9);
    std::printf("speed-up of one transaction: %9.1f x (goal >= 100; whole-corpus rate %.0f x)\n",
                autocommit > 0 ? batched / autocommit : 0.0,
                autocommit > 0 ? build / autocommit : 0.0);
    return 0;
}
