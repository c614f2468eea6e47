#pragma once

#include "core/base/Prompter.h"

namespace kel::kelc {

// The command line's message boxes: every text the windows would show in a
// box goes to standard error unchanged. A question (a box with more than an
// OK button) gets its default answer, the box's first button, or, when
// questions must not be answered for the user, the refusing answer (Cancel
// or No) and a note; the run then ends with the refused status.
class StderrPrompter : public Prompter {
public:
    enum class Questions { Default, Fail };
    explicit StderrPrompter(Questions policy) : policy_(policy) {}

    PromptAnswer Ask(const QString& title, PromptIcon icon, PromptButtons buttons,
                     const QString& text) override;
    QString ChooseFile(const FileChoice& choice) override;

    // A question was refused because of the Fail policy.
    bool RefusedQuestion() const { return refused_; }

private:
    Questions policy_;
    bool refused_ = false;
};

}  // namespace kel::kelc
