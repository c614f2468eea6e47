// The compile engine against a scripted fake board: what is sent, what is
// reported, how answers are judged and how a compilation ends.
#include "core/compiler/SourceText.h"
#include "support/EngineOnFakeChannel.h"

#include <functional>

using namespace kel;

namespace {

// A board behind a FakeChannel: gathers the characters written, and at each
// carriage return answers the line with its echo, a response and CR LF, as
// the script says. Lines it was sent are recorded in order.
struct ScriptedBoard {
    // Holds each line that ended in a carriage return, even one that gets no answer, so a test can
    // tell "was not sent" from "was sent but not answered".
    QStringList received;
    // Characters since the last carriage return. They stay here between writes, so a line that
    // arrives one character at a time is still put together whole.
    QByteArray partial;
    // While true, lines are still recorded but get neither echo nor response.
    bool silent = false;
    QStringList silentFor;  // lines left without any answer
    // Response text for a line (default " ok"); may look at the line number.
    std::function<QString(const QString& line)> respond;
    // The address given in answer to the HERE query. Finished() has the same value as its default,
    // so a test that changes one must pass the other.
    QString here = QStringLiteral("9A2C");

    QByteArray OnWrite(const QByteArray& bytes) {
        QByteArray out;
        for (const QByteArray& sent : test::TakeSentLines(partial, bytes)) {
            const QString line = QString::fromLatin1(sent);
            received << line;
            if (silent || silentFor.contains(line)) continue;
            QString response = QStringLiteral(" ok");
            if (line == test::kHereQuery)
                response = QStringLiteral(" ") + here + QStringLiteral("  ok");
            else if (respond)
                response = respond(line);
            out += (line + response).toLatin1() + "\r\n";
        }
        return out;
    }
    // The lines sent, without the final HERE query.
    QStringList Lines() const {
        QStringList lines = received;
        if (!lines.isEmpty() && lines.last() == test::kHereQuery)
            lines.removeLast();
        return lines;
    }
};

struct EngineFixture : test::EngineOnFakeChannel {
    ScriptedBoard board;
    QString root;
    // Counts calls of the showErrorLine hook. Board errors and conditional errors raise it; a line
    // that is too long, a missing file, a halt and a silent board leave it at 0.
    int errorLineShown = 0;
    QString errorFile, errorReportLine;

    void SetUp() override {
        EngineOnFakeChannel::SetUp();
        root = dir.path();
        program.derived.DefaultSearchPaths = root + "/prog/;" + root + "/prog/KEL4810/;";
        channel.responder = [this](const QByteArray& b) { return board.OnWrite(b); };
        engine->hooks.showErrorLine = [this](const QString& file, const QString& line) {
            ++errorLineShown;
            errorFile = file;
            errorReportLine = line;
        };
    }
    QString Write(const QString& relative, const QString& text) {
        return EngineOnFakeChannel::Write(relative, text.toLatin1());
    }
    // Writes the top-level file under an upper-case name in the work folder
    // and compiles it.
    bool Compile(const QString& text, const QString& name = QStringLiteral("MAIN.KEL")) {
        return engine->CompileFile(Write("work/" + name, text));
    }
    QStringList Lines() const { return report.Lines(); }
    QString Main() const { return QStringLiteral("MAIN.KEL"); }
    QString Loc(int line, const QString& file = QStringLiteral("/work/MAIN.KEL")) const {
        return ShortenName(root + file) + " - line " + QString::number(line);
    }
    QString Finished(const QString& file = QStringLiteral("/work/MAIN.KEL"),
                     const QString& here = QStringLiteral("9A2C")) const {
        return ShortenName(root + file) + " - FINISHED at " + here;
    }
};

}  // namespace

// Of five source lines two reach the board: the empty line and both comment lines are skipped, and
// the blanks after "5 SQ ." are cut. The query for HERE follows once the file has ended.
TEST_F(EngineFixture, SendsLinesAndFinishesWithHere) {
    program.run.LastHere = QStringLiteral("0000");
    ASSERT_TRUE(
        Compile(": SQ DUP * ;\r\n\r\n\\ comment\r\n   \\ indented comment\r\n5 SQ .  \r\n"));
    EXPECT_EQ(board.received, (QStringList{": SQ DUP * ;", "5 SQ .", "BASE @ HEX HERE U. BASE !"}));
    EXPECT_EQ(Lines(), (QStringList{Finished()}));
    EXPECT_EQ(program.run.LastHere, QStringLiteral("9A2C"));
    EXPECT_EQ(program.run.BusyState, BusyState::Idle);
    // A successful run leaves the status at Running. That it is over shows in BusyState and
    // IsCompiling(), not in CompileStatus.
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Running);
    EXPECT_EQ(errorLineShown, 0);
    EXPECT_FALSE(engine->IsCompiling());
    EXPECT_TRUE(screen.ComInputTimerRunning);
    EXPECT_EQ(program.run.TopLevelFolder, root + "/work");
    // The answers went into the terminal's line ring.
    bool seen = false;
    for (int i = 0; i < TerminalScreen::kLineCount; ++i)
        seen = seen || screen.ScreenLine(i).startsWith(QLatin1String("5 SQ . ok"));
    EXPECT_TRUE(seen);
}

// The limit counts what is left after trailing blanks are cut: the first line has 83 characters in
// the file, is sent as 80 and passes. The line of 81 is reported before any of it is sent, and
// neither the next line nor the HERE query follows.
TEST_F(EngineFixture, EightyCharactersAreSentEightyOneStop) {
    const QString line80 = QString(80, QLatin1Char('A'));
    const QString line81 = QString(81, QLatin1Char('B'));
    ASSERT_TRUE(Compile(line80 + "   \r\n" + line81 + "\r\nNEVER\r\n"));
    EXPECT_EQ(board.received, QStringList{line80});
    EXPECT_EQ(Lines(), QStringList{Loc(2) + ": OVER 80 CHARACTERS"});
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Running);
    EXPECT_EQ(errorLineShown, 0);
}

// INCLUDE is a directive when it is in upper case and starts in the first column. Otherwise the
// line goes to the board unchanged, leading blank included, and the report holds nothing but the
// FINISHED line.
TEST_F(EngineFixture, LowerCaseAndIndentedIncludeAreOrdinaryText) {
    Write("work/utils.kel", "NEVER-READ\r\n");
    ASSERT_TRUE(Compile("include utils\r\n INCLUDE UTILS\r\n"));
    EXPECT_EQ(board.Lines(), (QStringList{"include utils", " INCLUDE UTILS"}));
    EXPECT_EQ(Lines().size(), 1);
}

// The name ends at the blank before a comment. UTILS and A.TEXT get .KEL added, while LIB.F stays
// as it is and is found in the second default search folder. The files on disk are found although
// their case differs from the name.
TEST_F(EngineFixture, IncludeNamesEndAtCommentsAndGetTheirExtension) {
    Write("work/Utils.kel", "U1\r\n");
    Write("work/tools.KEL", "T1\r\n");
    Write("prog/KEL4810/lib.f", "L1\r\n");
    Write("work/a.text.kel", "A1\r\n");
    ASSERT_TRUE(
        Compile("INCLUDE UTILS \\ tools\r\nINCLUDE TOOLS ( more tools )\r\n"
                "INCLUDE LIB.F\r\nINCLUDE A.TEXT\r\nEND\r\n"));
    EXPECT_EQ(board.Lines(), (QStringList{"U1", "T1", "L1", "A1", "END"}));
    EXPECT_EQ(Lines(),
              (QStringList{Loc(1) + ": FILE UTILS.KEL INCLUDED",
                           Loc(2) + ": FILE TOOLS.KEL INCLUDED", Loc(3) + ": FILE LIB.F INCLUDED",
                           Loc(4) + ": FILE A.TEXT.KEL INCLUDED", Finished()}));
}

TEST_F(EngineFixture, NestedIncludesResumeAfterTheirIncludeLine) {
    Write("work/a.kel", "A1\r\nINCLUDE B\r\nA3\r\n");
    Write("work/b.kel", "B1\r\nB2\r\n");
    ASSERT_TRUE(Compile("M1\r\nINCLUDE A\r\nM3\r\n"));
    EXPECT_EQ(board.Lines(), (QStringList{"M1", "A1", "B1", "B2", "A3", "M3"}));
    EXPECT_EQ(Lines(), (QStringList{Loc(2) + ": FILE A.KEL INCLUDED",
                                    Loc(2, "/work/A.KEL") + ": FILE B.KEL INCLUDED", Finished()}));
}

// The board's error stops the run while A is still open, one level down. If that level were kept,
// the next file would be treated as an included one and would not finish properly.
TEST_F(EngineFixture, AnErrorInsideAnIncludeLeavesNoDepthForTheNextCompile) {
    Write("work/a.kel", "A1\r\nBAD\r\nA3\r\n");
    Write("work/b.kel", "B1\r\n");
    board.respond = [](const QString& line) {
        return line == QLatin1String("BAD") ? QStringLiteral(" ?  - not found")
                                            : QStringLiteral(" ok");
    };
    ASSERT_TRUE(Compile("M1\r\nINCLUDE A\r\nM3\r\n"));
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
    // The next compilation starts at the top level again: its INCLUDE is
    // looked for beside its own file and the run finishes.
    board.received.clear();
    ASSERT_TRUE(Compile("N1\r\nINCLUDE B\r\nN3\r\n", QStringLiteral("NEXT.KEL")));
    EXPECT_EQ(board.Lines(), (QStringList{"N1", "B1", "N3"}));
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Running);
    EXPECT_TRUE(Lines().last().endsWith(QStringLiteral("/work/NEXT.KEL - FINISHED at 9A2C")))
        << Lines().join('\n').toStdString();
    EXPECT_FALSE(Lines().join('\n').contains("FILE NOT FOUND"));
}

// The second INCLUDE has two blanks, lower case and trailing blanks, yet counts as the same file.
// It is reported and skipped, and the compilation goes on with X.
TEST_F(EngineFixture, RepeatedIncludeIsReportedAndReadOnce) {
    Write("work/utils.kel", "U1\r\n");
    ASSERT_TRUE(Compile("INCLUDE UTILS\r\nINCLUDE  utils.kel  \r\nX\r\n"));
    EXPECT_EQ(board.Lines(), (QStringList{"U1", "X"}));
    ASSERT_GE(Lines().size(), 2);
    EXPECT_EQ(Lines()[1], Loc(2) + ": FILE UTILS.KEL ALREADY COMPILED");
}

// The list of included files holds 100 names. F101 is neither read nor reported, but the line
// after it is still sent, so the board gets F1 to F100 and then LAST.
TEST_F(EngineFixture, TheHundredAndFirstIncludeIsDroppedSilently) {
    QString main;
    for (int i = 1; i <= 101; ++i) {
        Write(QStringLiteral("work/f%1.kel").arg(i), QStringLiteral("F%1\r\n").arg(i));
        main += QStringLiteral("INCLUDE F%1\r\n").arg(i);
    }
    main += QStringLiteral("LAST\r\n");
    ASSERT_TRUE(Compile(main));
    const QStringList sent = board.Lines();
    ASSERT_EQ(sent.size(), 101);
    EXPECT_EQ(sent[99], QStringLiteral("F100"));
    EXPECT_EQ(sent[100], QStringLiteral("LAST"));
    EXPECT_EQ(Lines().size(), 101);  // 100 INCLUDED lines and FINISHED
    EXPECT_FALSE(Lines().join('\n').contains("F101"));
    EXPECT_EQ(engine->Includes().IncludedCount(), 100);
}

TEST_F(EngineFixture, DirectivesAreActedOnInsideASkippedBlock) {
    Write("work/inc.kel", "#IF DEBUG\r\nFROM-INC\r\n#ENDIF\r\n");
    ASSERT_TRUE(
        Compile("#IF RELEASE\r\nSKIPPED\r\nINCLUDE INC\r\n#CONDITION DEBUG\r\n"
                "QUICK ON\r\n#ENDIF\r\n#IF DEBUG\r\nDEBUG   LINE  \\ c\r\n#ENDIF\r\n"));
    // The INCLUDE inside the skipped block was followed, but its lines were
    // filtered in the state the block left (#IF inside a block is an error).
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
    ASSERT_GE(Lines().size(), 2);
    EXPECT_EQ(Lines()[0], Loc(3) + ": FILE INC.KEL INCLUDED");
    EXPECT_EQ(Lines().last(), Loc(1, "/work/INC.KEL") + ": CONDITIONAL COMPILATION ERROR");
    EXPECT_EQ(errorLineShown, 1);
    EXPECT_EQ(errorFile, root + "/work/INC.KEL");
    EXPECT_TRUE(board.received.isEmpty());
}

TEST_F(EngineFixture, ConditionAndQuickInsideASkippedBlockTakeEffect) {
    ASSERT_TRUE(
        Compile("#IF RELEASE\r\nSKIPPED\r\n#CONDITION debug \\ variant\r\nQUICK ON\r\n"
                "#ENDIF\r\n#IF DEBUG\r\nDEBUG   LINE  \\ c\r\n#ELSE\r\nOTHER\r\n#ENDIF\r\n"
                "QUICK OFF\r\nLOOSE   LINE\r\n"));
    EXPECT_EQ(board.Lines(), (QStringList{"DEBUG LINE", "LOOSE   LINE"}));
    EXPECT_EQ(engine->Condition.ConditionName, QStringLiteral("DEBUG"));
    EXPECT_EQ(Lines()[0], Loc(4) + ": QUICK ON");
    EXPECT_EQ(Lines()[1], Loc(11) + ": QUICK OFF");
    EXPECT_EQ(program.settings.QuickCompile, QStringLiteral("OFF"));
    EXPECT_EQ(program.settings.NoCompileDisplay, QStringLiteral("OFF"));
    EXPECT_FALSE(program.run.NoCompileDisplay);
    // Each QUICK line wrote the settings at once.
    EXPECT_TRUE(test::ReadFileBytes(program.SettingsFilePath()).contains("OFF"));
}

// The answer is "1 2 FOO ?  - not found". The report starts at the word before the question mark,
// so the numbers of the echo are left out. No HERE query follows an error.
TEST_F(EngineFixture, BoardErrorStopsWithTheErrorText) {
    board.respond = [](const QString& line) {
        return line == QLatin1String("1 2 FOO") ? QStringLiteral(" ?  - not found")
                                                : QStringLiteral(" ok");
    };
    ASSERT_TRUE(Compile("GOOD\r\n1 2 FOO\r\nNEVER\r\n"));
    // The answer is the echo followed by the response.
    EXPECT_EQ(board.received, (QStringList{"GOOD", "1 2 FOO"}));
    EXPECT_EQ(Lines(), QStringList{Loc(2) + ": FOO ?  - not found"});
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
    EXPECT_EQ(errorLineShown, 1);
    EXPECT_EQ(errorFile, root + "/work/MAIN.KEL");
    EXPECT_EQ(errorReportLine, Loc(2) + ": FOO ?  - not found");
}

// The answer reads ": BAR 1 ; BAR NOT UNIQUE ok". The warning is cut to the word before NOT UNIQUE
// and ends there, without the ok, and the next line is sent.
TEST_F(EngineFixture, RedefinitionWarnsAndGoesOn) {
    board.respond = [](const QString& line) {
        return line.startsWith(QLatin1String(": BAR")) ? QStringLiteral(" BAR NOT UNIQUE ok")
                                                       : QStringLiteral(" ok");
    };
    ASSERT_TRUE(Compile(": BAR 1 ;\r\nNEXT\r\n"));
    EXPECT_EQ(board.Lines(), (QStringList{": BAR 1 ;", "NEXT"}));
    EXPECT_EQ(Lines(), (QStringList{Loc(1) + ": BAR NOT UNIQUE", Finished()}));
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Running);
}

// Both functions look for their mark and take the word before it, but at most 32 characters: 31
// digits and a blank before the question mark, or 32 digits before NOT. An answer without the mark
// gives an empty text, which is why each table ends with an answer of the other kind.
TEST_F(EngineFixture, AnswerJudging) {
    const std::pair<const char*, const char*> errors[] = {
        {"1 2 FOO ?  - not found", "FOO ?  - not found"},
        {"FOO ?  - not found", "FOO ?  - not found"},
        {" ?  - x", " ?  - x"},
        {"A 0123456789012345678901234567890123456789 ?  - long",
         "9012345678901234567890123456789 ?  - long"},
        {"BAR NOT UNIQUE ok", ""},
    };
    for (const auto& [answer, text] : errors)
        EXPECT_EQ(BoardErrorText(QString::fromLatin1(answer)), QString::fromLatin1(text)) << answer;
    const std::pair<const char*, const char*> warnings[] = {
        {"BAR NOT UNIQUE ok", "BAR NOT UNIQUE"},
        {": BAR 1 ; BAR NOT UNIQUE ok", "BAR NOT UNIQUE"},
        {"X 0123456789012345678901234567890123456789NOT UNIQUE",
         "89012345678901234567890123456789NOT UNIQUE"},
        {"1 2 FOO ?  - not found", ""},
    };
    for (const auto& [answer, text] : warnings)
        EXPECT_EQ(RedefinitionWarning(QString::fromLatin1(answer)), QString::fromLatin1(text))
            << answer;
}

// Both judgements are made on one answer. The error is reported first and the warning after it,
// and the error still stops the run.
TEST_F(EngineFixture, ErrorAndWarningOnTheSameAnswerAreBothReported) {
    board.respond = [](const QString&) { return QStringLiteral(" X NOT UNIQUE Y ?  - oops"); };
    ASSERT_TRUE(Compile(": X Y ;\r\nNEVER\r\n"));
    EXPECT_EQ(Lines(), (QStringList{Loc(1) + ": Y ?  - oops", Loc(1) + ": X NOT UNIQUE"}));
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
}

// Without an answer to the first line the second is not sent. The report and the message box both
// tell the user, but the error line hook stays unused because no source line is at fault.
TEST_F(EngineFixture, SilentBoardIsNotResponding) {
    board.silent = true;
    ASSERT_TRUE(Compile("ONE\r\nTWO\r\n"));
    EXPECT_EQ(board.received, QStringList{"ONE"});
    EXPECT_EQ(Lines(), QStringList{"KEL4810 NOT RESPONDING"});
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::NotResponding);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, Link::NotRespondingText("4810ANS"));
    EXPECT_EQ(errorLineShown, 0);
    // It waited the whole time-out on the test clock.
    EXPECT_GE(now, 500);
}

// An answer counts once its line feed has come, so " ok" with a bare carriage return runs into the
// time-out. The other computer type shows that the report takes the board's name from the
// settings.
TEST_F(EngineFixture, AnswerEndingInCarriageReturnOnlyIsNoAnswer) {
    channel.responder = [](const QByteArray& b) {
        return b.contains('\r') ? QByteArray(" ok\r") : QByteArray();
    };
    program.settings.ComputerType = QStringLiteral("7731Fig");
    ASSERT_TRUE(Compile("ONE\r\n"));
    EXPECT_EQ(Lines(), QStringList{"KEL7731 NOT RESPONDING"});
}

TEST_F(EngineFixture, NoAnswerToTheHereQueryKeepsLastHere) {
    program.run.LastHere = QStringLiteral("1234");
    board.respond = [](const QString&) { return QStringLiteral(" ok"); };
    channel.responder = [this](const QByteArray& b) {
        const QByteArray out = board.OnWrite(b);
        // The check comes after OnWrite has recorded the line, so the write that completes the
        // query already gets no answer, while the answer to ONE has passed through.
        return board.received.contains("BASE @ HEX HERE U. BASE !") ? QByteArray() : out;
    };
    ASSERT_TRUE(Compile("ONE\r\n"));
    EXPECT_EQ(Lines(), QStringList{ShortenName(root + "/work/MAIN.KEL") +
                                   " - FINISHED, NO ANSWER TO THE HERE QUERY"});
    EXPECT_EQ(program.run.LastHere, QStringLiteral("1234"));
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Running);
}

// The query is still sent and its address reported for PROGMOT.KEL; what is left out is storing it
// in LastHere.
TEST_F(EngineFixture, UploaderSourcesDoNotChangeLastHere) {
    program.run.LastHere = QStringLiteral("1234");
    ASSERT_TRUE(Compile("ONE\r\n", QStringLiteral("PROGMOT.KEL")));
    EXPECT_EQ(Lines().last(), Finished("/work/PROGMOT.KEL"));
    EXPECT_EQ(program.run.LastHere, QStringLiteral("1234"));
}

// The request arrives while TWO is being answered. That answer is still taken, and the halt takes
// effect before THREE is sent.
TEST_F(EngineFixture, F2HaltsAtTheNextHaltCheck) {
    int sent = 0;
    board.respond = [&](const QString& line) {
        // The user presses F2 while the board works on the second line.
        if (++sent == 2) RequestHalt(program);
        return line.isEmpty() ? QString() : QStringLiteral(" ok");
    };
    // Set to zero here so that the check below counts discards made during this compilation.
    channel.discardCount = 0;
    ASSERT_TRUE(Compile("ONE\r\nTWO\r\nTHREE\r\n"));
    EXPECT_EQ(board.received, (QStringList{"ONE", "TWO"}));
    EXPECT_EQ(Lines(), QStringList{"HALTED COMPILE WITH F2"});
    EXPECT_GE(channel.discardCount, 1);
    EXPECT_EQ(errorLineShown, 0);
}

// Here the halt comes through the link while events are handled, not from the board's script. The
// yield condition holds once ONE has arrived, and the counter lets HaltBoard run a single time
// although yield is called again and again.
TEST_F(EngineFixture, HaltBoardDuringEventsStopsBeforeTheNextLine) {
    int yields = 0;
    program.yield = [&] {
        // F2 in the report window while events run after the first line.
        if (board.received.size() == 1 && program.run.CompileStatus == CompileStatus::Running &&
            ++yields == 1)
            link->HaltBoard();
    };
    ASSERT_TRUE(Compile("ONE\r\nTWO\r\n"));
    EXPECT_FALSE(board.received.contains("TWO"));
    EXPECT_EQ(Lines().last(), QStringLiteral("HALTED COMPILE WITH F2"));
    // The stop sequence went to the board.
    EXPECT_TRUE(channel.Written().contains(QByteArray("\x03\x11\x1b\x20\x3b\r", 6)));
}

// The reply to ONE is late; F2 comes meanwhile, from the hook given. The
// stop sequence's exchange takes that reply, and the board's answer to the
// lone CR after the stop comes later still: it is no echo, and no reply of ONE.
struct HaltWhileAReplyIsOnItsWay : EngineFixture {
    void ExpectAHaltNotAnEchoThatDiffers(std::function<void()>& haltComesFrom) {
        bool halted = false;
        channel.responder = [&](const QByteArray& written) -> QByteArray {
            if (written.startsWith('\x03')) return "ONE ok\r\n";
            if (written == "\r" && halted) return "  ok\r\n";
            return {};
        };
        haltComesFrom = [&] {
            if (halted || !channel.Written().contains("ONE")) return;
            halted = true;
            link->HaltBoard();
            channel.Feed("  ok\r\n");
        };
        ASSERT_TRUE(Compile("ONE\r\nTWO\r\n"));
        EXPECT_TRUE(halted);
        EXPECT_EQ(Lines(), QStringList{"HALTED COMPILE WITH F2"});
        EXPECT_EQ(engine->Outcome, CompileOutcome::Halted);
        EXPECT_FALSE(channel.Written().contains("TWO"));
        EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join('|').toStdString();
    }
};

TEST_F(HaltWhileAReplyIsOnItsWay, FromTheEventsTheWaitYieldsTo) {
    ExpectAHaltNotAnEchoThatDiffers(program.yield);
}

// A remote link yields whenever it looks for input, so F2 can come in the
// middle of a wait, before the lines already there are judged.
TEST_F(HaltWhileAReplyIsOnItsWay, FromTheEventsARemoteLinkYieldsToWhenLookingForInput) {
    ExpectAHaltNotAnEchoThatDiffers(channel.onInputCount);
}

// A long path is shown as three dots and its last 34 characters, 37 in all. The check on the
// path's size makes sure that the temporary folder and the long name together do reach the
// shortening.
TEST_F(EngineFixture, LongNamesAreShortenedInReportLines) {
    const QString folder = QStringLiteral("work/a-rather-long-folder-name-for-sources");
    const QString path = Write(folder + "/MAIN.KEL", "1 2 FOO\r\n");
    board.respond = [](const QString&) { return QStringLiteral(" ?  - not found"); };
    ASSERT_TRUE(engine->CompileFile(path));
    ASSERT_GT(path.size(), 38);
    EXPECT_EQ(Lines(), QStringList{"..." + path.right(34) + " - line 1: FOO ?  - not found"});
}

// The INCLUDED line is written before the file is looked for, so it alone does not show that the
// file was read. The failed search then ends the run, with a box and a second report line.
TEST_F(EngineFixture, MissingIncludeHaltsWithFileNotFound) {
    ASSERT_TRUE(Compile("ONE\r\nINCLUDE NOSUCH\r\nTWO\r\n"));
    EXPECT_EQ(board.received, QStringList{"ONE"});
    EXPECT_EQ(Lines(), (QStringList{Loc(2) + ": FILE NOSUCH.KEL INCLUDED",
                                    "HALTED COMPILE, FILE NOT FOUND: NOSUCH.KEL"}));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("Can't open file NOSUCH.KEL"));
    EXPECT_EQ(errorLineShown, 0);
}

// A refusal returns false and leaves BusyState as it was. The first name fails by its lower-case
// extension; the second is a proper name and is refused because the word database is still being
// built.
TEST_F(EngineFixture, RefusalsStartNothing) {
    const QString lower = Write("work/main.kel", "ONE\r\n");
    EXPECT_FALSE(engine->CompileFile(lower));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Extension not .KEL, can not compile"));
    program.run.BusyState = BusyState::BuildingWords;
    EXPECT_FALSE(Compile("ONE\r\n"));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Wait until database complete before compiling"));
    EXPECT_EQ(prompter.boxes.size(), 2);
    for (const auto& box : prompter.boxes) EXPECT_EQ(box.icon, PromptIcon::Exclamation);
    EXPECT_TRUE(board.received.isEmpty());
    EXPECT_EQ(program.run.BusyState, BusyState::BuildingWords);
}

// Events handled during a compilation can start another compile command. The inner call must
// return false without touching the running one, which then sends TWO and finishes.
TEST_F(EngineFixture, ACompileCommandDuringACompilationIsRefused) {
    const QString other = Write("work/OTHER.KEL", "OTHER-LINE\r\n");
    bool tried = false;
    // Starts as true so that the check for false below fails if the inner call is never made.
    bool nestedResult = true;
    program.yield = [&] {
        if (!tried && engine->IsCompiling()) {
            tried = true;
            nestedResult = engine->CompileFile(other);
        }
    };
    ASSERT_TRUE(Compile("ONE\r\nTWO\r\n"));
    EXPECT_TRUE(tried);
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(prompter.lastText(),
              QStringLiteral("Wait until compilation complete before compiling"));
    EXPECT_EQ(board.Lines(), (QStringList{"ONE", "TWO"}));
    EXPECT_EQ(Lines().last(), Finished());
}

// Comments in brackets and after a backslash are removed, and a line that holds nothing else is
// not sent. Runs of blanks shrink to one, except inside the quoted string, where the three blanks
// are part of the text the board will print.
TEST_F(EngineFixture, QuickCompileSendsCompactedLines) {
    program.settings.QuickCompile = QStringLiteral("ON");
    ASSERT_TRUE(
        Compile(": SQ ( n -- n*n ) DUP * ; \\ square\r\n( only a comment )\r\n"
                ".\" Hello   world\"   CR\r\n"));
    EXPECT_EQ(board.Lines(), (QStringList{": SQ DUP * ;", ".\" Hello   world\" CR"}));
}

TEST_F(EngineFixture, QuickCompileIsReadByTheRuleOfItsCheckMark) {
    // A hand-edited "on" both shows the check mark and compacts.
    program.settings.QuickCompile = QStringLiteral("on");
    ASSERT_TRUE(program.settings.QuickCompileOn());
    ASSERT_TRUE(Compile("DUP   DROP \\ gone\r\n"));
    program.settings.QuickCompile = QStringLiteral("ONX");
    ASSERT_FALSE(program.settings.QuickCompileOn());
    // The list of received lines is not cleared between the two runs, so first() below belongs to
    // the compacted run and last() to the one sent as written.
    ASSERT_TRUE(Compile("SWAP   DROP\r\n"));
    EXPECT_EQ(board.Lines().first(), QStringLiteral("DUP DROP"));
    EXPECT_EQ(board.Lines().last(), QStringLiteral("SWAP   DROP"));
}

// Four answers arrive, three for lines and one for HERE. With a width of two marks the caption
// goes from empty to one, two, one and two marks. The labels are shown at the start and hidden at
// the end.
TEST_F(EngineFixture, NoDisplayModeShowsProgressMarks) {
    program.run.NoCompileDisplay = true;
    QStringList captions;
    QList<bool> shown;
    engine->hooks.progressWidth = [] { return 2; };
    engine->hooks.progressCaption = [&](const QString& c) { captions << c; };
    engine->hooks.showProgressLabels = [&](bool s) { shown << s; };
    ASSERT_TRUE(Compile("ONE\r\nTWO\r\nTHREE\r\n"));
    const QString mark(QChar(127));
    // One mark per answer (the HERE answer included), wrapping at the width.
    EXPECT_EQ(captions, (QStringList{"", mark, mark + mark, mark, mark + mark}));
    EXPECT_EQ(shown, (QList<bool>{true, false}));
    EXPECT_EQ(Lines().last(), Finished());
    // The answers did not go to the terminal's line ring.
    for (int i = 0; i < TerminalScreen::kLineCount; ++i)
        EXPECT_FALSE(screen.ScreenLine(i).contains("ONE")) << i;
}

// The top-level file is not in the list of included files, so A may include it once. The end of
// that inner reading must be told from the end of the run by its depth, not by its name, or A3 and
// the last M3 would be lost.
TEST_F(EngineFixture, AnIncludedFileNamingTheTopLevelFileDoesNotEndTheRun) {
    Write("work/a.kel", "A1\r\nINCLUDE MAIN\r\nA3\r\n");
    ASSERT_TRUE(Compile("M1\r\nINCLUDE A\r\nM3\r\n"));
    // MAIN.KEL is read once more inside A (its INCLUDE A is then already
    // compiled); after it, A and the top-level file go on to their ends.
    EXPECT_EQ(board.Lines(), (QStringList{"M1", "A1", "M1", "M3", "A3", "M3"}));
    EXPECT_EQ(Lines().last(), Finished());
    EXPECT_EQ(Lines().filter("FINISHED").size(), 1);
}

// The caption passed in is changed in place. A full caption starts again with one mark, not with
// an empty text.
TEST(AdvanceProgress, GrowsThenStartsAgain) {
    QString caption;
    const QString mark(QChar(127));
    AdvanceProgress(caption, 3);
    AdvanceProgress(caption, 3);
    AdvanceProgress(caption, 3);
    EXPECT_EQ(caption, mark.repeated(3));
    AdvanceProgress(caption, 3);
    EXPECT_EQ(caption, mark);
}

TEST(ReportLines, LineNumberAndWholeLineSelection) {
    EXPECT_EQ(ReportLineNumber("MAIN.KEL - line 12: FOO ?  - not found"), 12);
    EXPECT_EQ(ReportLineNumber("HALTED COMPILE WITH F2"), 0);
    const QString text = QStringLiteral("one\r\ntwo\r\nthree");
    TextSelection second = WholeLineSelection(text, 2);
    EXPECT_EQ(text.mid(second.start, second.length), QStringLiteral("two\r\n"));
    TextSelection third = WholeLineSelection(text, 3);
    EXPECT_EQ(text.mid(third.start, third.length), QStringLiteral("three"));
    TextSelection first = WholeLineSelection(QStringLiteral("a\nb\n"), 1);
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.length, 2);
}

// SPIN is recorded but left without an answer, as an endless loop on the board would be. The wait
// has to notice the halt while events are handled, so the clock stays below the time-out of 500.
TEST_F(EngineFixture, F2DuringTheWaitHaltsWithoutWaitingForTheTimeout) {
    board.silentFor << QStringLiteral("SPIN");
    bool halted = false;
    program.yield = [&] {
        if (!halted && board.received.contains(QStringLiteral("SPIN"))) {
            halted = true;
            link->HaltBoard();
        }
    };
    ASSERT_TRUE(Compile(": SPIN BEGIN AGAIN ;\r\nSPIN\r\nNEVER\r\n"));
    EXPECT_TRUE(halted);
    EXPECT_EQ(Lines(), QStringList{"HALTED COMPILE WITH F2"});
    EXPECT_EQ(engine->Outcome, CompileOutcome::Halted);
    EXPECT_FALSE(board.received.contains(QStringLiteral("NEVER")));
    // No not-responding report: the halt ended the wait.
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_LT(now, 500);
}

TEST_F(EngineFixture, OutcomeNamesHowTheCompilationEnded) {
    struct Case {
        const char* source;
        std::function<void(EngineFixture&)> arrange;
        CompileOutcome outcome;
    };
    // Each row differs in what ends the run. An #ENDIF without its #IF is enough for a condition
    // error, and rows without an arrange function use the board's usual " ok".
    const Case cases[] = {
        {"OK\r\n", {}, CompileOutcome::Finished},
        {"INCLUDE NOWHERE\r\n", {}, CompileOutcome::FileNotFound},
        {"#ENDIF\r\n", {}, CompileOutcome::ConditionError},
        {"X\r\n",
         [](EngineFixture& f) {
             f.board.respond = [](const QString&) { return QStringLiteral(" ?  - no"); };
         },
         CompileOutcome::BoardError},
        {"X\r\n", [](EngineFixture& f) { f.board.silent = true; }, CompileOutcome::NotResponding},
    };
    for (const Case& c : cases) {
        // A fresh board for each row, or the script of one case would go on answering in the next.
        board = ScriptedBoard{};
        if (c.arrange) c.arrange(*this);
        ASSERT_TRUE(Compile(QString::fromLatin1(c.source)));
        EXPECT_EQ(engine->Outcome, c.outcome) << c.source;
    }
    // The board is still silent from the last row. The outcome is LineTooLong all the same,
    // because the length is checked before anything is sent. This source also has no line ending,
    // and its last line is still read.
    EXPECT_TRUE(Compile(QString(81, QLatin1Char('L'))));
    EXPECT_EQ(engine->Outcome, CompileOutcome::LineTooLong);
}

TEST_F(EngineFixture, LoneCarriageReturnsEndLinesAsTheEditorReadsThem) {
    board.respond = [](const QString& line) {
        return line == "NOPE" ? QStringLiteral(" ?  - not found") : QStringLiteral(" ok");
    };
    // Two lines of 50 characters each: one line of 101 on a reader that
    // only knows LF, and the second line is where the board objects.
    const QByteArray fifty = ": W1 " + QByteArray(41, 'X') + " ;";
    // 5 characters before the X's, 41 of them and 2 after make 48. The two blanks added in the
    // file are cut again before sending.
    ASSERT_EQ(fifty.size(), 48);
    ASSERT_TRUE(test::WriteFileBytes(root + "/work/MAIN.KEL", fifty + "  \r1 2 +\rNOPE\r3 4 +\r"));
    ASSERT_TRUE(engine->CompileFile(root + "/work/MAIN.KEL"));
    EXPECT_EQ(board.received, (QStringList{QString::fromLatin1(fifty), "1 2 +", "NOPE"}));
    EXPECT_EQ(engine->Outcome, CompileOutcome::BoardError);
    EXPECT_EQ(Lines(), QStringList{Loc(3) + ": NOPE ?  - not found"});
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
}

// The source is read as UTF-8, and the name is put into upper case beyond ASCII too, yet it still
// finds the lower-case file. The fake board reads its bytes as Latin-1, so getting "grün" back
// shows that the ü was sent as a single byte.
TEST_F(EngineFixture, AUtf8SourceIncludesAFileNamedOutsideAscii) {
    ASSERT_TRUE(test::WriteFileBytes(root + "/work/MAIN.KEL",
                                     QString::fromUtf8("INCLUDE über\r\n1 .\r\n").toUtf8()));
    ASSERT_TRUE(test::WriteFileBytes(root + QString::fromUtf8("/work/über.kel"),
                                     QString::fromUtf8(".\" grün\"\r\n").toUtf8()));
    ASSERT_TRUE(engine->CompileFile(root + "/work/MAIN.KEL"));
    EXPECT_EQ(board.Lines(), (QStringList{QString::fromUtf8(".\" grün\""), "1 ."}));
    EXPECT_EQ(Lines().value(0), Loc(1) + QString::fromUtf8(": FILE ÜBER.KEL INCLUDED"));
    EXPECT_EQ(engine->Outcome, CompileOutcome::Finished);
}

// Both the backslash and the slash separate folders. Relative names start from the real folder of
// the top-level file, so that folder has to be found first from a path whose letters are all in
// upper case.
TEST_F(EngineFixture, RelativeIncludeFoldersAreFoundFromAnUpperCasedTopLevelName) {
    Write("work/main.kel", "INCLUDE LIB\\SUB\r\nINCLUDE lib/other\r\n");
    Write("work/lib/Sub.kel", "FROM-SUB\r\n");
    Write("work/lib/other.kel", "FROM-OTHER\r\n");
    // The editor's caption: the real folders are lower case.
    ASSERT_TRUE(engine->CompileFile((root + "/work/main.kel").toUpper()));
    EXPECT_EQ(board.Lines(), (QStringList{"FROM-SUB", "FROM-OTHER"}));
    EXPECT_EQ(engine->Outcome, CompileOutcome::Finished);
}

// The two folders differ in case alone, so this needs a file system that tells them apart. The
// engine takes one file and adds a report line with the chosen path, as the upper-case name could
// mean either.
TEST_F(EngineFixture, AnIncludeMatchingLookAlikesSaysWhichFileWasTaken) {
    Write("work/Twin/util.kel", "FROM-UPPER\r\n");
    Write("work/twin/util.kel", "FROM-LOWER\r\n");
    ASSERT_TRUE(Compile("INCLUDE twin/util\r\n"));
    EXPECT_EQ(board.Lines(), QStringList{"FROM-LOWER"});
    ASSERT_GE(Lines().size(), 2);
    EXPECT_EQ(Lines()[1], "SEVERAL FILES MATCH " + ShortenName(root + "/work/TWIN/UTIL.KEL") +
                              ", TAKEN: " + root + "/work/twin/util.kel");
    // A top-level file given by its real path is read from there.
    board.received.clear();
    // The first name is the one shown and checked for .KEL, the second the file to open. The real
    // path ends in lower-case .kel and would be refused if it were given alone.
    ASSERT_TRUE(engine->CompileFile((root + "/work/TWIN/UTIL.KEL"), root + "/work/twin/util.kel"));
    EXPECT_EQ(board.Lines(), QStringList{"FROM-LOWER"});
}
