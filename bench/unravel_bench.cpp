// Unravel of 200 files (two programs: a top-level file and the 99 files it
// includes, as a run follows at most 100 INCLUDEs), against reading the
// bytes of the same files.
//
//   unravel_bench [LINES_PER_FILE] [ROUNDS]
#include "BenchSupport.h"
#include "core/base/Program.h"
#include "core/base/Prompter.h"
#include "core/editor/Unravel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace kel;
using namespace kel::bench;

// Writes both programs into a temporary folder, then in each round times unravelling the two
// top-level files and after that reading all 200 files whole. The fastest round of each is
// compared, which damps noise from other activity on the machine. The exit code reports failed
// file work or an unfinished unravel, not a slow ratio.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one line per
    // file and one round.
    const int linesPerFile = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    // Two programs of 100 files each, a top-level file and the 99 it
    // includes: a run follows at most 100 INCLUDEs.
    QStringList files;
    QStringList tops;
    qint64 bytes = 0;
    for (const char* program : {"A", "B"}) {
        QByteArray top;
        for (int i = 1; i < 100; ++i) {
            // The number is padded to three digits: program A with i = 7 gives A007, stored as
            // A007.KEL and included as A007.
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(program)).arg(i, 3, 10, QLatin1Char('0'));
            QByteArray text = "\\ file " + name.toLatin1() + "\r\n";
            // Word numbers start at i * 1000, so file 2 defines W2000, W2001 and on; above 1000
            // lines per file they run into the next file's numbers.
            for (int l = 0; l < linesPerFile; ++l)
                text += ": W" + QByteArray::number(i * 1000 + l) + "  " + QByteArray::number(l) +
                        " DUP * SWAP DROP ;  ( line " + QByteArray::number(l) + " )\r\n";
            QFile f(dir.path() + QLatin1Char('/') + name + QStringLiteral(".KEL"));
            if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return 1;
            files << f.fileName();
            bytes += text.size();
            top += "INCLUDE " + name.toLatin1() + "\r\n";
        }
        const QString topName = dir.path() + QStringLiteral("/MAIN%1.KEL").arg(QLatin1String(program));
        // Going out of scope closes and flushes this file, and each included one, before any
        // timing starts.
        QFile m(topName);
        if (!m.open(QIODevice::WriteOnly) || m.write(top) != top.size()) return 1;
        files << topName;
        tops << topName;
        bytes += top.size();
    }

    Program program;
    SilentPrompter prompter;
    program.prompter = &prompter;
    program.derived.WindowsFolder = dir.path() + QLatin1Char('/');
    const QString out = dir.path() + QStringLiteral("/OUT.KEL");

    double bestUnravel = 1e9;
    double bestRead = 1e9;
    qint64 outSize = 0;
    for (int r = 0; r < rounds; ++r) {
        double t0 = WallSeconds();
        // Reset each round, so the printed size covers one round's two outputs rather than the sum
        // over rounds.
        outSize = 0;
        for (const QString& top : tops) {
            if (UnravelIncludes(program, top, out, false) != UnravelResult::Finished) {
                std::printf("unravel did not finish\n");
                return 1;
            }
            // Both programs write to the same path, so the size is taken before the next one runs.
            outSize += QFile(out).size();
        }
        bestUnravel = std::min(bestUnravel, WallSeconds() - t0);
        t0 = WallSeconds();
        qint64 read = 0;
        for (const QString& name : files) {
            QFile f(name);
            if (f.open(QIODevice::ReadOnly)) read += f.readAll().size();
        }
        bestRead = std::min(bestRead, WallSeconds() - t0);
        // A file that failed to open adds nothing to the total, so this also catches an incomplete
        // read.
        if (read != bytes) return 1;
    }
    std::printf("200 files, %lld bytes read, %lld bytes written; best of %d rounds\n",
                static_cast<long long>(bytes), static_cast<long long>(outSize), rounds);
    PrintRatio(QStringLiteral("unravel of 200 files, milliseconds"), bestUnravel * 1000,
               bestRead * 1000, "ms", QStringLiteral("-"));
    return 0;
}
