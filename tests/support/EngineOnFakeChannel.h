#pragma once

// A compile engine on a FakeChannel, for the engine, resume, transcript,
// progress, reply and PROM transfer tests: a recording prompter, the test's
// own settings folder, no pacing delay, and a clock that moves 1 ms at every
// look, so every wait ends without real time passing.
#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/CompileReport.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"
#include "support/FakeChannel.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QList>
#include <QTemporaryDir>

#include <memory>

namespace kel::test {

// The query that ends every compilation, asking the board for its HERE.
inline const QString kHereQuery = QStringLiteral("BASE @ HEX HERE U. BASE !");

// The lines ended by a carriage return in what was written, in order; the
// text after the last one waits in `partial` for the next write.
inline QList<QByteArray> TakeSentLines(QByteArray& partial, const QByteArray& written) {
    QList<QByteArray> lines;
    for (char c : written) {
        if (c != '\r') {
            partial += c;
            continue;
        }
        lines << partial;
        partial.clear();
    }
    return lines;
}

class EngineOnFakeChannel : public ::testing::Test {
protected:
    // The board's answers are the fixture's own: it sets channel.responder
    // (or onWrite) before or after this, and may replace link->ticks.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program.prompter = &prompter;
        program.derived.WindowsFolder = TestHome();
        program.derived.ProgramFolder = dir.path() + QStringLiteral("/prog");
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("500");
        link = std::make_unique<Link>(program, &channel, &screen);
        link->ticks = [this] { return ++now; };
        engine = std::make_unique<CompileEngine>(program, *link, report);
    }

    // Writes a file below the fixture's folder; returns its path.
    QString Write(const QString& relative, const QByteArray& bytes) {
        const QString path = dir.path() + QLatin1Char('/') + relative;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    Program program;
    FakeChannel channel;
    TerminalScreen screen;
    qint64 now = 0;
    std::unique_ptr<Link> link;
    CompileReport report;
    std::unique_ptr<CompileEngine> engine;
};

}  // namespace kel::test
