/*
 * Logs each request before taking a scripted reply from the front of its queue, so unscripted
 * requests are logged too; an empty queue gives the default button, an empty path or a cancelled
 * colour dialog.
 */
#include "RecordingPrompter.h"

namespace kel::test {

PromptAnswer RecordingPrompter::Ask(const QString& title, PromptIcon icon, PromptButtons buttons,
                                    const QString& text) {
    boxes.append({title, icon, buttons, text});
    // Runs before the queue is checked, so the hook can still script the answer to this very box.
    if (onAsk) onAsk(boxes.last());
    if (!answers.empty()) {
        PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    return DefaultAnswer(buttons);
}

QString RecordingPrompter::ChooseFile(const FileChoice& choice) {
    fileRequests.append(choice);
    if (files.empty()) return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

bool RecordingPrompter::ChooseColour(const QString& title, quint32& colour) {
    colourRequests.append({title, colour});
    if (colours.empty()) return false;
    colour = colours.front();
    colours.pop_front();
    return true;
}

QStringList RecordingPrompter::texts() const {
    QStringList out;
    for (const Box& b : boxes) out << b.text;
    return out;
}

}  // namespace kel::test
