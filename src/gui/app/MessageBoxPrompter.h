#pragma once

#include "core/base/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace kel::gui {

// The Prompter of the running program: message boxes and file dialogs over
// the given parent window.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    PromptAnswer Ask(const QString& title, PromptIcon icon, PromptButtons buttons,
                     const QString& text) override;
    QString ChooseFile(const FileChoice& choice) override;
    bool ChooseColour(const QString& title, quint32& colour) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace kel::gui
