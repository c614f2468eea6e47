#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// The title every message box carries unless a feature gives another one.
inline const QString kProgramTitle = QStringLiteral("KEL-PC for Windows");

enum class PromptIcon { None, Information, Exclamation, Question, Critical };

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

// A request for a file name from the user (open or save dialogs).
struct FileChoice {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString folder;       // folder the dialog starts in
    QString fileName;     // suggested name
    QStringList filters;  // e.g. "KEL source files (*.KEL)"
    // Which dialog this is, for the folder it starts in next time (see
    // Program::ChooseFile); the title when empty.
    QString dialogKey;
};

// Every message box, question and file choice that core code needs goes
// through this one interface: the GUI shows real dialogs, tests script the
// answers and read back the exact texts.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual PromptAnswer Ask(const QString& title, PromptIcon icon, PromptButtons buttons,
                             const QString& text) = 0;

    // Returns the chosen file's full path, or an empty string when cancelled.
    virtual QString ChooseFile(const FileChoice& choice) = 0;

    // The colour dialog: starts at `colour` (0x00BBGGRR, red in the low
    // byte); true and the chosen colour in `colour` when the user chose one.
    virtual bool ChooseColour(const QString& title, quint32& colour) {
        (void)title;
        (void)colour;
        return false;
    }

    // Convenience: a box with the program title and one OK button.
    void Inform(PromptIcon icon, const QString& text) {
        Ask(kProgramTitle, icon, PromptButtons::Ok, text);
    }
};

// The answer of a box's first button: what a user who just presses Enter
// gets, and what runs without a user take.
inline PromptAnswer DefaultAnswer(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
        case PromptButtons::OkCancel:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel:
            return PromptAnswer::Yes;
        case PromptButtons::RetryCancel:
            return PromptAnswer::Retry;
    }
    return PromptAnswer::Ok;
}

// For runs without a user (start-up checks in tools, background work): every
// question gets its default answer and nothing is shown.
class SilentPrompter : public Prompter {
public:
    PromptAnswer Ask(const QString&, PromptIcon, PromptButtons buttons, const QString&) override {
        return DefaultAnswer(buttons);
    }
    QString ChooseFile(const FileChoice&) override { return {}; }
};

}  // namespace kel
