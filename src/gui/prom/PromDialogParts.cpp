/*
 * Small helpers that place, set up and label the PROM dialogs and measure their progress marks.
 */
#include "gui/prom/PromDialogParts.h"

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

}  // namespace kel::gui
