// Resuming a compilation from its failing line: the kept state, what is
// sent after the fix, and every refusal.
#include "core/compiler/ResumeState.h"
#include "core/compiler/SourceText.h"
#include "support/EngineOnFakeChannel.h"

using namespace kel;

namespace {

using test::kHereQuery;

// Echoes each line with " ok"; a line holding "BAD" gets the error mark, a
// line in `silentFor` no answer at all; HERE is `here`, moved by each line
// accepted, as a dictionary grows.
struct Board {
    // Passed to TakeSentLines with every write, so it must live as long as the board and not be
    // reset between two writes of one run.
    QByteArray partial;
    QStringList received;
    QStringList silentFor;
    // The starting address, to which COLD returns. The accepted lines ": P1 ;", ": P1B ;" and ":
    // P2 ;" take it from 0x8800 to 0x8806, which is the value the resume tests expect to be kept.
    int here = 0x8800;

    QByteArray OnWrite(const QByteArray& written) {
        QByteArray out;
        for (const QByteArray& sent : test::TakeSentLines(partial, written)) {
            const QString line = QString::fromLatin1(sent);
            received << line;
            // The line is already in `received` here, so an unanswered line still counts as sent.
            // It gets no reply and does not move `here`.
            if (silentFor.contains(line)) continue;
            // This has to come before the last branch. There the query would count as an accepted
            // line and change the very address it asks for.
            if (line == kHereQuery)
                out += (line + " " + QString::number(here, 16).toUpper() + "  ok\r\n").toLatin1();
            else if (line.contains("BAD"))
                out += (line + " BAD ?  - not found\r\n").toLatin1();
            else if (line == "COLD")
                here = 0x8800, out += "COLD ok\r\n";
            else
                here += 2, out += (line + " ok\r\n").toLatin1();
        }
        return out;
    }
    // Lines sent since `from`, without the HERE queries.
    QStringList SourceLinesSince(int from) const {
        // `from` is the size of `received` noted before the step under test, so lines of the first
        // compilation do not show up in the result.
        QStringList lines = received.mid(from);
        lines.removeAll(kHereQuery);
        return lines;
    }
};

struct ResumeFixture : test::EngineOnFakeChannel {
    Board board;
    // Disk path of the main file, which Compile() reads. WriteProgram sets it; a test that writes
    // its own main.kel must set it itself.
    QString top;

    void SetUp() override {
        EngineOnFakeChannel::SetUp();
        channel.responder = [this](const QByteArray& b) { return board.OnWrite(b); };
        engine->ResumeStatePath = ResumeStateFilePath(test::TestHome());
        // The "COLD sent" case depends on this: it is how a restart seen by the link reaches the
        // engine's kept state.
        link->onBoardRestart = [this] { engine->BoardRestarted(); };
    }
    // A program of three files: the error is on line 3 of PART2.KEL, inside
    // an #IF block opened in MAIN.KEL, after a QUICK ON.
    void WriteProgram() {
        Write("part1.kel", ": P1 ;\r\n: P1B ;\r\n");
        Write("part2.kel",
              ": P2 ;\r\n\\ note\r\n1 BAD\r\n: P2B ;  \\ after\r\n#ELSE\r\n: NEVER ;\r\n"
              "#ENDIF\r\nINCLUDE PART1\r\n: P2C ;\r\n");
        top = Write("main.kel",
                    "QUICK ON\r\n#CONDITION FAST\r\nINCLUDE PART1\r\n#IF FAST\r\n"
                    "INCLUDE PART2\r\n: M ;\r\n");
    }
    // True means that the compilation ran, not that it succeeded: the tests get true and then find
    // BoardError, NotResponding or Halted in Outcome.
    bool Compile() { return engine->CompileFile(top.toUpper(), top); }
    void Fix() {
        Write("part2.kel",
              test::ReadFileBytes(dir.path() + "/part2.kel").replace("1 BAD", "1 DROP"));
    }
    QString LastBox() const {
        // With no box shown this gives a null string, so a comparison with an expected text fails
        // instead of reading from an empty list.
        return prompter.boxes.isEmpty() ? QString() : prompter.boxes.last().text;
    }
};

}  // namespace

TEST(ResumeStateFile, KeepsEveryFieldThroughTheFile) {
    ResumeState s;
    s.topLevelFile = "/W/MAIN.KEL";
    s.topLevelFolder = "/W";
    // The innermost file comes first, the top-level file last. The number is the count of lines
    // done, and the digest holds raw bytes that are not text, which the file format has to carry
    // unchanged.
    s.levels = {{"/W/B.KEL", "/w/b.kel", "b", 2, "\x01\x02"},
                {"/W/MAIN.KEL", "/w/main.kel", "", 7, "x"}};
    s.includedFiles = {"A.KEL", "B.KEL"};
    s.conditionName = "FAST";
    s.conditionState = 1;
    s.quickCompile = "ON";
    s.noCompileDisplay = "OFF";
    s.linesDone = 12;
    s.here = "8A10";
    s.boardRestarted = true;
    s.supersededBy = "OTHER.KEL";
    const QString path = test::TestHome() + "state";
    ASSERT_TRUE(SaveResumeState(path, s));
    const ResumeState r = LoadResumeState(path);
    ASSERT_TRUE(r.IsValid());
    EXPECT_EQ(r.Serialize(), s.Serialize());
    EXPECT_EQ(r.levels[0].digest, QByteArray("\x01\x02"));
    // Two lines of levels[0] are done, so the failing one is 2 + 1 = 3. The caption takes its line
    // and file from the same level.
    EXPECT_EQ(r.FailingLine(), 3);
    EXPECT_EQ(ResumeCaption(r), "&Resume from line 3 of /W/B.KEL");
    EXPECT_FALSE(LoadResumeState(test::TestHome() + "none").IsValid());
}

TEST_F(ResumeFixture, AfterTheFixOnlyTheLinesFromTheFailingOneAreSentWithTheStateAsItWas) {
    WriteProgram();
    ASSERT_TRUE(Compile());
    ASSERT_EQ(engine->Outcome, CompileOutcome::BoardError);
    const ResumeState kept = engine->KeptResumeState();
    ASSERT_TRUE(kept.IsValid());
    EXPECT_EQ(kept.FailingLine(), 3);
    EXPECT_EQ(kept.FailingFile(), (dir.path() + "/PART2.KEL").toUpper());
    // PART2.KEL and MAIN.KEL are still open at the stop. PART1.KEL was read to its end, so it is
    // not a level any more.
    EXPECT_EQ(kept.levels.size(), 2);
    EXPECT_EQ(kept.here, "8806");  // three lines accepted before the error
    // The settings changed since the stop are put back for the resumed run.
    program.settings.SetQuickCompile(false);

    Fix();
    const int before = board.received.size();
    ASSERT_TRUE(engine->ResumeCompile());
    EXPECT_EQ(engine->Outcome, CompileOutcome::Finished) << report.Lines().join('\n').toStdString();
    // QUICK ON still compacts, #IF FAST still holds, PART1 is still included.
    EXPECT_EQ(board.SourceLinesSince(before),
              (QStringList{"1 DROP", ": P2B ;", ": P2C ;", ": M ;"}));
    const QString part2 = ShortenName((dir.path() + "/PART2.KEL").toUpper());
    ASSERT_GE(report.Lines().size(), 3);
    EXPECT_EQ(report.Lines()[0], part2 + " - line 3: RESUMED COMPILE");
    EXPECT_EQ(report.Lines()[1], part2 + " - line 8: FILE PART1.KEL ALREADY COMPILED");
    EXPECT_TRUE(report.Lines().last().contains(" - FINISHED at "))
        << report.Lines().last().toStdString();
    // The setting was turned off before the resume and QUICK ON stands before the resume point, so
    // the value comes from the kept state.
    EXPECT_TRUE(program.settings.QuickCompileOn());
    // The progress goes on from the lines read before.
    EXPECT_EQ(engine->Progress.done, engine->Progress.total);
    // MAIN.KEL has 6 lines, PART1.KEL 2 and PART2.KEL 9, together 17. PART1.KEL counts once
    // although two files include it.
    EXPECT_EQ(engine->Progress.total, 6 + 2 + 9);

    // Finished: nothing is left to resume.
    EXPECT_FALSE(engine->KeptResumeState().IsValid());
    EXPECT_FALSE(engine->ResumeCompile());
    EXPECT_EQ(LastBox(), NothingToResumeText());
    EXPECT_EQ(engine->Outcome, CompileOutcome::ResumeRefused);
}

TEST_F(ResumeFixture, EveryRefusalSaysWhyAndSendsNothing) {
    struct Case {
        const char* name;
        std::function<void()> between;  // what happens after the stop
        // A function, not a ready string, because the text for a superseded state is built from
        // what the engine keeps after `between` has run.
        std::function<QString()> message;
    };
    const QList<Case> cases = {
        {"another compilation",
         [&] { engine->CompileFile(Write("other.kel", "1 .\r\n").toUpper()); },
         [&] { return ResumeSupersededText(engine->KeptResumeState()); }},
        {"COLD sent", [&] { link->SendText("COLD", true); },
         [] { return ResumeBoardRestartedText(); }},
        {"HERE moved (typed in the terminal)", [&] { board.here += 40; },
         [] { return ResumeBoardRestartedText(); }},
        {"a line before it changed",
         [&] {
             Write("part2.kel",
                   test::ReadFileBytes(dir.path() + "/part2.kel").replace(": P2 ;", ": P2X ;"));
         },
         [&] { return ResumeFileChangedText((dir.path() + "/PART2.KEL").toUpper(), 3); }},
        {"the including file changed before its INCLUDE",
         [&] { Write("main.kel", test::ReadFileBytes(top).replace("#IF FAST", "#IF SLOW")); },
         [&] { return ResumeFileChangedText(top.toUpper(), 6); }},
        {"a file of the stack is gone", [&] { QFile::remove(dir.path() + "/part2.kel"); },
         [&] { return ResumeFileMissingText((dir.path() + "/PART2.KEL").toUpper()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.here = 0x8800;
        // Writing all three files again undoes the previous case's edits and removals, and the
        // compilation after it replaces the kept state that case left behind.
        WriteProgram();
        ASSERT_TRUE(Compile());
        ASSERT_EQ(engine->Outcome, CompileOutcome::BoardError);
        c.between();
        const QString expected = c.message();
        // Noted after `between`, which may itself send lines such as "1 ." or COLD. Only what
        // ResumeCompile sends is to be counted.
        const int before = board.received.size();
        EXPECT_FALSE(engine->ResumeCompile());
        EXPECT_EQ(LastBox(), expected);
        EXPECT_EQ(engine->Outcome, CompileOutcome::ResumeRefused);
        EXPECT_TRUE(board.SourceLinesSince(before).isEmpty());
        // A refusal must leave the program usable: not busy, and with the terminal's input timer
        // running.
        EXPECT_EQ(program.run.BusyState, BusyState::Idle);
        EXPECT_TRUE(screen.ComInputTimerRunning);
    }
}

TEST_F(ResumeFixture, ABoardThatStoppedRespondingResumesFromTheUnansweredLine) {
    Write("main.kel", ": A ;\r\n: B ;\r\n: C ;\r\n");
    top = dir.path() + "/main.kel";
    board.silentFor = {": B ;"};
    ASSERT_TRUE(Compile());
    ASSERT_EQ(engine->Outcome, CompileOutcome::NotResponding);
    const ResumeState kept = engine->KeptResumeState();
    ASSERT_TRUE(kept.IsValid());
    EXPECT_EQ(kept.FailingLine(), 2);
    EXPECT_TRUE(kept.here.isEmpty());  // a silent board is not asked again
    board.silentFor.clear();
    const int before = board.received.size();
    // With no address kept there is nothing to compare with the board, and the resume goes ahead
    // all the same.
    ASSERT_TRUE(engine->ResumeCompile());
    EXPECT_EQ(engine->Outcome, CompileOutcome::Finished);
    EXPECT_EQ(board.SourceLinesSince(before), (QStringList{": B ;", ": C ;"}));
}

TEST_F(ResumeFixture, ALateAnswerToTheStopSequenceIsNotTakenForTheHereOfTheKeptState) {
    Write("main.kel", ": A ;\r\n: B ;\r\n");
    top = dir.path() + "/main.kel";
    engine->hooks.answerReceived = [this](const QString& answer) {
        if (answer.startsWith(": A ;")) RequestHalt(program);
    };
    // The board's prompt for the stop sequence's CR comes only when the HERE
    // query is sent, before that query's own answer.
    bool strayPending = true;
    channel.onWrite = [&](const QByteArray& written) {
        if (strayPending && written.contains("HERE")) {
            // Cleared before feeding, so the stray prompt comes once. The flag also proves further
            // down that a HERE query was really sent.
            strayPending = false;
            channel.Feed("  ok\r\n");
        }
    };
    ASSERT_TRUE(Compile());
    ASSERT_EQ(engine->Outcome, CompileOutcome::Halted);
    EXPECT_FALSE(strayPending);
    EXPECT_EQ(engine->KeptResumeState().here, "8802");  // HERE after ": A ;"
    // Had the stray prompt been taken for the answer, the real one would still be waiting in the
    // input and be found here.
    link->Input().Fill();
    EXPECT_TRUE(link->Input().TakeAll().isEmpty()) << "the HERE answer was left for the next reader";
}

TEST_F(ResumeFixture, AHaltBetweenLinesResumesWithTheNextLine) {
    Write("main.kel", ": A ;\r\n: B ;\r\n: C ;\r\n");
    top = dir.path() + "/main.kel";
    // F2 while the reply to ": A ;" is read: halted at the next check.
    engine->hooks.answerReceived = [this](const QString& answer) {
        if (answer.startsWith(": A ;")) RequestHalt(program);
    };
    ASSERT_TRUE(Compile());
    ASSERT_EQ(engine->Outcome, CompileOutcome::Halted);
    engine->hooks.answerReceived = nullptr;
    ASSERT_EQ(engine->KeptResumeState().FailingLine(), 2);
    const int before = board.received.size();
    ASSERT_TRUE(engine->ResumeCompile());
    EXPECT_EQ(engine->Outcome, CompileOutcome::Finished);
    EXPECT_EQ(board.SourceLinesSince(before), (QStringList{": B ;", ": C ;"}));
}
