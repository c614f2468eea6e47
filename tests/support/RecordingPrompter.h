#pragma once

#include "core/base/Prompter.h"

#include <QList>
#include <deque>
#include <functional>

namespace kel::test {

// Records every message box and answers from a script; unscripted questions
// get the first button's answer (OK, Yes or Retry).
class RecordingPrompter : public Prompter {
public:
    struct Box {
        QString title;
        PromptIcon icon;
        PromptButtons buttons;
        QString text;
    };

    QList<Box> boxes;
    QList<FileChoice> fileRequests;
    std::deque<PromptAnswer> answers;
    std::deque<QString> files;
    // Colour dialogs: each request (title, initial colour) is recorded; the
    // scripted colours are chosen in turn, and with none left it is cancelled.
    struct ColourRequest {
        QString title;
        quint32 initial;
    };
    QList<ColourRequest> colourRequests;
    std::deque<quint32> colours;
    // Called for every box before answering (lets a test act "while the box is up").
    std::function<void(const Box&)> onAsk;

    PromptAnswer Ask(const QString& title, PromptIcon icon, PromptButtons buttons,
                     const QString& text) override;
    QString ChooseFile(const FileChoice& choice) override;
    bool ChooseColour(const QString& title, quint32& colour) override;

    QStringList texts() const;
    QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }
    void Clear() {
        boxes.clear();
        fileRequests.clear();
    }
};

}  // namespace kel::test
