/*
 * Answers the program's message boxes without a user, writing each text and the answer given to a
 * question to standard error. The policy chosen at construction decides between default and
 * refusing answers. A refusal does not stop the run by itself: it sets a flag that commands read
 * through RefusedQuestion once their work returns.
 */
#include "kelc/StderrPrompter.h"

#include <cstdio>

namespace kel::kelc {

namespace {

void PrintError(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// A Yes/No box has no Cancel, so No is its refusal.
PromptAnswer RefusingAnswer(PromptButtons buttons) {
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

QString AnswerName(PromptAnswer answer) {
    switch (answer) {
        case PromptAnswer::Ok:
            return QStringLiteral("OK");
        case PromptAnswer::Cancel:
            return QStringLiteral("Cancel");
        case PromptAnswer::Yes:
            return QStringLiteral("Yes");
        case PromptAnswer::No:
            return QStringLiteral("No");
        case PromptAnswer::Retry:
            return QStringLiteral("Retry");
    }
    return {};
}

}  // namespace

PromptAnswer StderrPrompter::Ask(const QString&, PromptIcon, PromptButtons buttons,
                                 const QString& text) {
    PrintError(text);
    // A plain notice is no question, so it never marks the run as refused, even under Fail.
    if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    if (policy_ == Questions::Fail) {
        // Never cleared, so one refusal marks the whole run.
        refused_ = true;
        const PromptAnswer answer = RefusingAnswer(buttons);
        PrintError(QStringLiteral("kelc: this question needs an answer; answered ") +
                   AnswerName(answer) + QStringLiteral(" (--questions fail)"));
        return answer;
    }
    const PromptAnswer answer = DefaultAnswer(buttons);
    PrintError(QStringLiteral("kelc: answered ") + AnswerName(answer));
    return answer;
}

QString StderrPrompter::ChooseFile(const FileChoice& choice) {
    PrintError(QStringLiteral("kelc: no file can be chosen in this run (") + choice.title +
               QLatin1Char(')'));
    // The caller gets an empty name under both policies; only Fail also marks the run.
    if (policy_ == Questions::Fail) refused_ = true;
    return {};
}

}  // namespace kel::kelc
