#include "gui/app/MessageBoxPrompter.h"

#include "gui/common/SettingsColour.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace kel::gui {

namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::None:
            return QMessageBox::NoIcon;
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Exclamation:
            return QMessageBox::Warning;
        case PromptIcon::Question:
            return QMessageBox::Question;
        case PromptIcon::Critical:
            return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new icon is not handled.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return QMessageBox::Ok;
        case PromptButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case PromptButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case PromptButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case PromptButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer a box closed without a button click (Escape, close box) gives.
PromptAnswer EscapeAnswer(PromptButtons buttons) {
    // A lone OK counts as accepted and Yes/No as No; the remaining sets all contain a Cancel
    // button, so they answer Cancel.
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        default:
            return PromptAnswer::Cancel;
    }
}

}  // namespace

PromptAnswer MessageBoxPrompter::Ask(const QString& title, PromptIcon icon, PromptButtons buttons,
                                     const QString& text) {
    QMessageBox box(BoxIcon(icon), title, text, BoxButtons(buttons), parent_);
    // A box that comes up while no window of the program is active (the
    // question at start-up, before the main window is shown) may be left
    // inactive by the window system, and Enter and Escape would do nothing
    // until it is clicked: it is activated once shown.
    if (!QApplication::activeWindow())
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
    switch (box.exec()) {
        case QMessageBox::Ok:
            return PromptAnswer::Ok;
        case QMessageBox::Cancel:
            return PromptAnswer::Cancel;
        case QMessageBox::Yes:
            return PromptAnswer::Yes;
        case QMessageBox::No:
            return PromptAnswer::No;
        case QMessageBox::Retry:
            return PromptAnswer::Retry;
        default:
            return EscapeAnswer(buttons);
    }
}

QString MessageBoxPrompter::ChooseFile(const FileChoice& choice) {
    const QString start = choice.fileName.isEmpty()
                              ? choice.folder
                              : QDir(choice.folder.isEmpty() ? QDir::currentPath() : choice.folder)
                                    .filePath(choice.fileName);
    const QString filter = choice.filters.join(QStringLiteral(";;"));
    // The program asks its own overwrite question where one is due.
    if (choice.kind == FileChoice::Kind::Save)
        return QFileDialog::getSaveFileName(parent_, choice.title, start, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    return QFileDialog::getOpenFileName(parent_, choice.title, start, filter);
}

bool MessageBoxPrompter::ChooseColour(const QString& title, quint32& colour) {
    const QColor chosen = QColorDialog::getColor(ColourOfValue(colour), parent_, title);
    if (!chosen.isValid()) return false;
    colour = ValueOfColour(chosen);
    return true;
}

}  // namespace kel::gui
