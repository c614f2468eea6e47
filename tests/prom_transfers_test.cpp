// The three PROM and flash transfers against a scripted board behind the
// fake channel: what goes out, what is written, the progress and how each
// transfer ends. The board-side sources are the real ones of data/.
#include "TestBuildPaths.h"
#include "core/app/DerivedPaths.h"
#include "core/prom/PromDownload.h"
#include "core/prom/PromUpload.h"
#include "core/prom/Reflash.h"
#include "support/EngineOnFakeChannel.h"
#include "support/SRecords.h"

#include <deque>

using namespace kel;

namespace {

// A board that echoes each line and answers " ok"; the upload command is
// answered with the records the test gives, in pieces it chooses.
struct RecordBoard {
    QStringList received;
    // The start of a line whose carriage return has not come yet. It outlives a call because a
    // paced link writes one character at a time.
    QByteArray partial;
    // The reply to the upload command after its echo, one entry per read.
    QList<QByteArray> recordReply;
    std::deque<QByteArray> pending;  // pieces not yet arrived

    QByteArray OnWrite(const QByteArray& bytes) {
        QByteArray out;
        for (const QByteArray& sent : test::TakeSentLines(partial, bytes)) {
            const QString line = QString::fromLatin1(sent);
            received << line;
            if (line.endsWith(QLatin1String("RECORD"))) {
                // The echo arrives with the first piece of the records.
                QList<QByteArray> pieces = recordReply;
                if (pieces.isEmpty()) pieces << QByteArray();
                pieces[0] = line.toLatin1() + " " + pieces[0];
                out += pieces.takeFirst();
                for (const QByteArray& p : pieces) pending.push_back(p);
            } else if (line == test::kHereQuery) {
                out += line.toLatin1() + " 9A2C  ok\r\n";
            } else {
                out += line.toLatin1() + "  ok\r\n";
            }
        }
        return out;
    }
};

struct TransferFixture : test::EngineOnFakeChannel {
    RecordBoard board;
    TransferHooks hooks;
    QStringList progress;
    // How often each hook and the beep ran. A transfer that is refused or cancelled closes the
    // dialog, while one that ran to its end, even by timing out, completes it.
    int closed = 0, completed = 0, beeps = 0;

    void SetUp() override {
        EngineOnFakeChannel::SetUp();
        SetDerivedPaths(program.derived, QStringLiteral(KELPC_SOURCE_DATA), dir.path() + "/legacy");
        program.settings.Delay7731 = QStringLiteral("0");
        channel.responder = [this](const QByteArray& b) { return board.OnWrite(b); };
        link->beep = [this] { ++beeps; };
        // Each turn of the event loop lets the next piece of the reply arrive.
        program.yield = [this] {
            if (!board.pending.empty()) {
                channel.Feed(board.pending.front());
                board.pending.pop_front();
            }
        };
        hooks.progress = [this](const QString& text) { progress << text; };
        hooks.closeDialog = [this] { ++closed; };
        hooks.complete = [this] { ++completed; };
    }
    QString Path(const QString& name) const { return dir.path() + "/" + name; }
    UploadResult Upload(quint16 start, quint16 end, const QString& name, bool motorola = true) {
        UploadRequest request;
        request.start = start;
        request.end = end;
        request.fileName = name;
        request.folder = dir.path();
        request.motorola = motorola;
        return UploadPromFile(program, *link, *engine, request, hooks);
    }
    // Lines sent to the board that are not the uploader's own.
    QStringList DialogueLines() const {
        QStringList lines;
        bool inUploader = false;
        for (const QString& l : board.received) {
            if (l == QLatin1String("DECIMAL")) inUploader = true;
            if (!inUploader) lines << l;
            if (l == test::kHereQuery) inUploader = false;
        }
        return lines;
    }
};

// The blank before the checksum makes each record unsound, yet it must reach the file unchanged.
const QByteArray kLine1 = "S1134000000102030405060708090A0B0C0D0E0F AC\r\n";
const QByteArray kLine2 = "S1134010101112131415161718191A1B1C1D1E1F 9C\r\n";

}  // namespace

TEST_F(TransferFixture, UploadWritesTheRecordLinesThenTwoLineEnds) {
    program.settings.ComputerType = QStringLiteral("4810ANS");
    // Both record lines, the end character and the prompt in one read.
    board.recordReply = {kLine1 + "  " + kLine2 + "\x1a ok\r\n"};
    const UploadResult result = Upload(0x4000, 0x8000, QStringLiteral("PROM"));

    // Damaged records do not change the outcome: the board came to its end character, so the
    // transfer counts as ended and the file is kept.
    EXPECT_EQ(result.outcome, UploadOutcome::Ended);
    EXPECT_EQ(result.filePath, Path("PROM.MOT"));
    // The two blanks between the records, the end character and the prompt are not written; the
    // two closing line ends are the uploader's own.
    EXPECT_EQ(test::ReadFileBytes(Path("PROM.MOT")), kLine1 + kLine2 + "\r\n\r\n");
    EXPECT_EQ(progress, (QStringList{"Compiling upload file", "4000", "4010", "Please wait ..."}));
    // JOB is defined before the uploader is compiled, so that the last line can forget from JOB on
    // and take the uploader with it. 8000 - 4000 gives the length 16384.
    EXPECT_EQ(DialogueLines(), (QStringList{": JOB ; DIS", "$FD12 $FD14 !", " 16384 16384 S-RECORD",
                                            "' JOB 2 - DUP @ CONTEXT @ ! 4 - DP !"}));
    // The uploader was compiled from the program folder, HERE not kept.
    ASSERT_FALSE(report.Lines().isEmpty());
    EXPECT_TRUE(report.Lines().last().endsWith("PROGMOT.KEL - FINISHED at 9A2C"));
    EXPECT_TRUE(program.run.LastHere.isEmpty());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(beeps, 1 + 2);  // the uploader's compilation, then the complete state
    EXPECT_TRUE(screen.ComInputTimerRunning);
    EXPECT_EQ(program.run.BusyState, BusyState::Idle);
    // The records are damaged on purpose (a blank inside): the user is told.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.lastText(),
              "The PROM file PROM.MOT holds what the board sent, but line 1 is not a sound record "
              "(not pairs of hexadecimal digits). Upload it again.");
}

TEST_F(TransferFixture, UploadKeepsLinesThatArriveInPiecesAndWithALineFeed) {
    program.settings.ComputerType = QStringLiteral("7731Fig");
    const QByteArray a = ":10400000000102030405060708090A0B0C0D0E0F38\r\n";
    const QByteArray b = ":10401000101112131415161718191A1B1C1D1E1F28\r\n";
    const QByteArray end = ":00000001FF\r\n";
    // A line split over reads; a read that ends one line and starts the
    // next; the end character in a later read, with the board's prompt.
    board.recordReply = {a.left(10), a.mid(10) + b.left(3), b.mid(3), end, "", "\x1a ok\r\n"};
    // The HERE of the user's last compilation, which the Intel uploader's
    // compilation must leave as it is.
    program.run.LastHere = QStringLiteral("8800");
    const UploadResult result = Upload(0x4000, 0x4020, QStringLiteral("PROM.MOT"), false);

    EXPECT_EQ(result.outcome, UploadOutcome::Ended);
    EXPECT_EQ(result.damagedLine, 0);
    EXPECT_EQ(result.filePath, Path("PROM.MOT"));  // the name has its extension
    EXPECT_EQ(test::ReadFileBytes(Path("PROM.MOT")), a + b + end + "\r\n\r\n");
    EXPECT_EQ(DialogueLines(), (QStringList{": JOB ; DIS", " 16384 32 H-RECORD",
                                            "' JOB 4 - DUP @ CONTEXT @ ! 4 - DP !"}));
    EXPECT_EQ(progress, (QStringList{"Compiling upload file", "4000", "4010", "4020", "4030",
                                     "Please wait ..."}));
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    ASSERT_FALSE(report.Lines().isEmpty());
    EXPECT_TRUE(report.Lines().last().endsWith("PROGINT.KEL - FINISHED at 9A2C"))
        << report.Lines().last().toStdString();
    EXPECT_EQ(program.run.LastHere, "8800");
}

TEST_F(TransferFixture, UploadThatStopsBeforeTheEndKeepsWhatCameAndSaysSo) {
    const QByteArray a = "S113400000010203040506070809A0B0C0D0E0F4\r\n";
    // The only piece goes out with the echo. Neither an end character nor a prompt follows, so
    // only the advancing clock ends the wait.
    board.recordReply = {a};
    const UploadResult result = Upload(0x4000, 0x4100, QStringLiteral("part"));
    EXPECT_EQ(result.outcome, UploadOutcome::TimedOut);
    // The closing line ends are missing here; they are written only after the end character.
    EXPECT_EQ(test::ReadFileBytes(Path("part.MOT")), a);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.lastText().contains("the board stopped sending before the end"))
        << prompter.lastText().toStdString();
    // The uploader is removed all the same, and the dialog completes.
    EXPECT_EQ(board.received.last(), "' JOB 2 - DUP @ CONTEXT @ ! 4 - DP !");
    EXPECT_EQ(completed, 1);
}

TEST_F(TransferFixture, UploadWithoutItsUploaderSendsNothing) {
    // Neither folder is ever created, so the uploader's source cannot be found.
    SetDerivedPaths(program.derived, dir.path() + "/empty", dir.path() + "/legacy");
    const UploadResult result = Upload(0x8800, 0x9000, QStringLiteral("PROM"));
    EXPECT_EQ(result.outcome, UploadOutcome::NotStarted);
    // The source is looked for before the first line goes out, so not even JOB is left on the
    // board.
    EXPECT_TRUE(channel.writes.isEmpty());
    EXPECT_EQ(prompter.lastText(), "Can't open file PROGMOT.KEL");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(completed, 0);
    // The target file is not created either, so a failed start cannot empty an older upload of
    // that name.
    EXPECT_FALSE(QFileInfo::exists(Path("PROM.MOT")));
}

TEST_F(TransferFixture, DownloadSendsEveryLineWithCrLfAtTheKel7731Delay) {
    // The board type is 4810ANS with a delay of 0, and only the 7731 delay is set. Pacing can then
    // only come from a change of type during the transfer.
    program.settings.ComputerType = QStringLiteral("4810ANS");
    program.settings.Delay4810 = QStringLiteral("0");
    program.settings.Delay7731 = QStringLiteral("1");
    // A silent board: the download does not wait for an echo or a prompt.
    channel.responder = nullptr;
    const QString file = Path("prom.mot");
    // The last line has no line end.
    ASSERT_TRUE(test::WriteFileBytes(file, "S0030000FC\r\nS1040000AA51\nS9030000FC"));
    const DownloadResult result = DownloadPromFile(program, *link, file, hooks);
    EXPECT_EQ(result.outcome, DownloadOutcome::Complete);
    EXPECT_EQ(result.linesSent, 3);
    // The file mixes CR LF, a bare line feed and no line end; each line goes out with CR LF.
    EXPECT_EQ(channel.Written(), "S0030000FC\r\nS1040000AA51\r\nS9030000FC\r\n");
    // Paced: one character per write, as the KEL7731 delay is not 0.
    EXPECT_EQ(channel.writes.size(), channel.Written().size());
    // The change of type is temporary, and the user's setting must be back afterwards.
    EXPECT_EQ(program.settings.ComputerType, "4810ANS");
    const QString mark(QChar(127));
    // The progress text grows by one character 127 for each line sent.
    EXPECT_EQ(progress, (QStringList{mark, mark + mark, mark + mark + mark}));
    EXPECT_EQ(completed, 1);
}

TEST_F(TransferFixture, DownloadCancelledStopsAfterTheLineAndRestoresTheBoardType) {
    program.settings.ComputerType = QStringLiteral("7731Fig");
    channel.responder = nullptr;
    const QString file = Path("prom.int");
    ASSERT_TRUE(test::WriteFileBytes(file, ":00000001FF\r\n:00000001FF\r\n:00000001FF\r\n"));
    QString typeDuringTransfer;
    // Looks at the setting while bytes go out, as it has been restored by the time the call
    // returns.
    channel.onWrite = [&](const QByteArray&) {
        typeDuringTransfer = program.settings.ComputerType;
    };
    int asked = 0;
    // Says yes at the first question. One line has gone out by then, so the question comes after a
    // line and never cuts one in half.
    hooks.cancelRequested = [&asked] { return ++asked >= 1; };
    const DownloadResult result = DownloadPromFile(program, *link, file, hooks);
    EXPECT_EQ(result.outcome, DownloadOutcome::Cancelled);
    EXPECT_EQ(channel.Written(), ":00000001FF\r\n");
    // The transfer sets the bare "7731" even where the setting is already 7731Fig, so restoring
    // matters for this board too.
    EXPECT_EQ(typeDuringTransfer, "7731");
    EXPECT_EQ(program.settings.ComputerType, "7731Fig");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(completed, 0);

    // An empty file completes at once; a missing one is refused.
    ASSERT_TRUE(test::WriteFileBytes(Path("empty.mot"), ""));
    channel.writes.clear();
    // An unset hook means that the transfer cannot be cancelled.
    hooks.cancelRequested = nullptr;
    EXPECT_EQ(DownloadPromFile(program, *link, Path("empty.mot"), hooks).outcome,
              DownloadOutcome::Complete);
    EXPECT_TRUE(channel.writes.isEmpty());
    EXPECT_EQ(DownloadPromFile(program, *link, Path("none.mot"), hooks).outcome,
              DownloadOutcome::NotOpened);
    EXPECT_EQ(prompter.lastText(), "Can't open file " + Path("none.mot"));
    EXPECT_EQ(program.settings.ComputerType, "7731Fig");
}

TEST_F(TransferFixture, ReflashSendsTheKeptByteThenTheImage) {
    QByteArray image;
    for (int i = 0; i < 100; ++i) image.append(static_cast<char>((i * 37 + 11) & 0xFF));
    const QList<QByteArray> lines = test::S1Records(image, 0x8800);
    const QString file = Path("app.mot");
    ASSERT_TRUE(test::WriteFileBytes(file, lines.join("\r\n") + "\r\nS9030000FC\r\n"));

    QByteArray afterReflash;
    bool reflashSent = false;
    channel.onWrite = [&](const QByteArray& bytes) {
        if (reflashSent) afterReflash += bytes;
    };
    channel.responder = [&](const QByteArray& bytes) {
        const QByteArray answer = board.OnWrite(bytes);
        if (!board.received.isEmpty() && board.received.last() == "REFLASH") reflashSent = true;
        return reflashSent ? QByteArray() : answer;
    };
    const ReflashResult result = ReflashBoard(program, *link, *engine, file, hooks);
    EXPECT_EQ(result.outcome, ReflashOutcome::Sent);
    EXPECT_EQ(board.received.first(), "COLD");
    EXPECT_TRUE(board.received.contains(": REFLASH ( -- )"));
    ASSERT_EQ(afterReflash.size(), 101);
    QByteArray expected = image;
    expected[60] = '\x0A';
    EXPECT_EQ(afterReflash, image.mid(60, 1) + expected);
    EXPECT_EQ(progress.mid(0, 3), (QStringList{"Emptying KEL4810F", "Compiling #Reflash.kel", ""}));
    EXPECT_EQ(progress.size(), 3 + 100 / 16);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(program.run.BusyState, BusyState::Idle);
}

TEST_F(TransferFixture, ReflashRefusesADamagedFileBeforeSendingAnything) {
    const QString file = Path("bad.mot");
    ASSERT_TRUE(
        test::WriteFileBytes(file, "S1138800000102030405060708090A0B0C0D0E0F00\r\nS9030000FC\r\n"));
    const ReflashResult result = ReflashBoard(program, *link, *engine, file, hooks);
    EXPECT_EQ(result.outcome, ReflashOutcome::Refused);
    EXPECT_TRUE(channel.writes.isEmpty());
    EXPECT_EQ(prompter.lastText(), "Error: Bad S-record file, checksum wrong in line 1");
    EXPECT_EQ(closed, 1);

    // Without its receiver nothing is sent either.
    SetDerivedPaths(program.derived, dir.path() + "/empty", dir.path() + "/legacy");
    prompter.Clear();
    EXPECT_EQ(ReflashBoard(program, *link, *engine, file, hooks).outcome,
              ReflashOutcome::NoReceiver);
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Can't open file #REFLASH.KEL", "Cannot find file #Reflash.kel"}));
    EXPECT_TRUE(channel.writes.isEmpty());
}
