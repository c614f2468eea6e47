#include "gui/prom/PromDialogParts.h"

#include <QPointer>
#include <QPushButton>

namespace kel::gui {

void PlaceOverMainWindow(QDialog* dialog, QWidget* mainWindow) {
    // The size must be final before the position is worked out from it.
    dialog->adjustSize();
    if (!mainWindow) return;
    const QRect main = mainWindow->geometry();
    const int left = main.left() + (main.width() - dialog->width()) / 2;
    // With the main window at 50 and 800 high, a dialog 300 high lands at 50 + 400 - 300 = 150.
    // One taller than 400 stays at 50, level with the main window's top.
    const int top = main.top() + std::max(0, main.height() / 2 - dialog->height());
    dialog->move(left, top);
}

void SetUpPromDialog(QDialog* dialog, const QString& name, const QString& caption) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
}

bool MarksFit(const QWidget* box, const QString& marks) {
    return QFontMetrics(box->font()).horizontalAdvance(marks) < box->width() - 8;
}

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void CreateProgressRow(QDialog* dialog, TransferProgress& parts) {
    parts.wait = NamedLabel(dialog, QStringLiteral("lblWait"), QStringLiteral("Please wait ..."));
    parts.progressLabel =
        NamedLabel(dialog, QStringLiteral("lblProgress"), QStringLiteral("Progress"));
    parts.progress = new QLineEdit(dialog);
    parts.progress->setObjectName(QStringLiteral("txtProgress"));
    parts.progress->setReadOnly(true);
}

void CreateCompleteRow(QDialog* dialog, TransferProgress& parts, const QString& completeText,
                       const QString& doneName) {
    parts.completeLabel = NamedLabel(dialog, QStringLiteral("lblComplete"), completeText);
    parts.done = new QPushButton(QStringLiteral("OK"), dialog);
    parts.done->setObjectName(doneName);
}

void ShowTransferIn(QDialog* dialog, const TransferProgress& parts, QPushButton* cancel, bool* busy,
                    const QString& completedFile, TransferHooks& hooks) {
    const QPointer<QDialog> self(dialog);
    hooks.progress = [self, parts](const QString& text) {
        if (self) parts.progress->setText(text);
    };
    hooks.progressFits = [self, parts](const QString& marks) {
        return self && MarksFit(parts.progress, marks);
    };
    hooks.focusDialog = [self] {
        if (self) self->activateWindow();
    };
    hooks.closeDialog = [self, busy] {
        if (self) *busy = false, self->close();
    };
    hooks.finishing = [self, parts, cancel] {
        if (!self) return;
        parts.progressLabel->hide();
        parts.progress->hide();
        cancel->hide();
        parts.wait->hide();
        parts.done->show();
    };
    hooks.complete = [self, parts, completedFile] {
        if (!self) return;
        parts.completeLabel->setText(parts.completeLabel->text() + completedFile);
        parts.completeLabel->show();
    };
}

}  // namespace kel::gui
