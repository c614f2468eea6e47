#include "core/prom/Reflash.h"

#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/SourceFile.h"
#include "core/link/Channel.h"
#include "core/link/Link.h"
#include "core/prom/FlashImage.h"
#include "core/prom/TransferEnd.h"
#include "core/prom/TransferGuard.h"

namespace kel {

namespace {

// Lets events run and pauses, `tenths` times 0.1 seconds.
void WaitTenths(Program& program, Link& link, int tenths) {
    for (int i = 0; i < tenths; ++i) {
        program.Yield();
        link.Pause(0.1);
    }
}

void DiscardInput(Link& link) {
    link.DiscardInput();
}

}  // namespace

QString ChooseFlashFile(Program& program) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::Open;
    choice.title = QStringLiteral("PROM programmer file to download to KEL4810F");
    // Both cases: file names on this host keep their case.
    choice.filters = QStringList{QStringLiteral("S-record files (*.mot *.MOT)")};
    return program.ChooseFile(choice);
}

QByteArray ReflashStream(const QByteArray& image) {
    // The byte at the kept offset travels ahead because its place in the image is overwritten with
    // 0A hex below; the stream is therefore one byte longer than the image.
    QByteArray stream(1, image.at(kFlashKeptByteOffset));
    QByteArray sent = image;
    sent[kFlashKeptByteOffset] = '\x0A';
    return stream + sent;
}

ReflashResult ReflashBoard(Program& program, Link& link, CompileEngine& engine,
                           const QString& imagePath, const TransferHooks& hooks) {
    ReflashResult result;

    QString receiver = QStringLiteral("#REFLASH.KEL");
    if (!OpenSourceFile(program, receiver)) {
        result.outcome = ReflashOutcome::NoReceiver;
        program.Prompt().Inform(PromptIcon::Exclamation,
                                QStringLiteral("Cannot find file #Reflash.kel"));
        CallHook(hooks.closeDialog);
        return result;
    }
    // The image is read before the board is touched: a file it cannot take
    // leaves the board's application as it was.
    const FlashImage image = ReadFlashImage(imagePath);
    if (!image.error.isEmpty()) {
        program.Prompt().Inform(PromptIcon::Exclamation, image.error);
        CallHook(hooks.closeDialog);
        return result;
    }
    result.imageBytes = static_cast<int>(image.bytes.size());

    CallHook(hooks.progress, QStringLiteral("Emptying KEL4810F"));
    {
        TransferGuard guard(program);
        link.SendText(QStringLiteral("COLD"), true);
        WaitTenths(program, link, 20);
        // What the restarted board said belongs to no line of the receiver.
        DiscardInput(link);
    }

    CallHook(hooks.progress, QStringLiteral("Compiling #Reflash.kel"));
    const QString topLevelFolder = program.run.TopLevelFolder;
    engine.CompileFile(receiver);
    program.run.TopLevelFolder = topLevelFolder;
    CallHook(hooks.focusDialog);
    CallHook(hooks.progress, QString());

    TransferGuard guard(program);
    const QByteArray stream = ReflashStream(image.bytes);
    link.SendText(QStringLiteral("REFLASH"), true);
    link.Pause(0.1);
    DiscardInput(link);
    link.SendBytes(stream.left(1), false);
    QString marks;
    for (qsizetype i = 1; i < stream.size(); ++i) {
        link.SendBytes(stream.mid(i, 1), false);
        link.Pause(0.01);
        CallHook(hooks.advanced, i, stream.size() - 1);
        if (i % 16 == 0) {
            marks = NextProgressMarks(marks, hooks);
            CallHook(hooks.progress, marks);
            program.Yield();
        }
    }
    WaitTenths(program, link, 10);
    result.outcome = ReflashOutcome::Sent;

    FinishTransfer(link, hooks);
    return result;
}

}  // namespace kel
