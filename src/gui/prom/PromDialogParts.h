#pragma once

#include "core/prom/TransferHooks.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class QPushButton;

namespace kel::gui {

// What the three PROMs dialogs share: their place over the main window, the
// set-up as modeless windows that go when closed, the width test of their
// rows of progress marks, and the part that shows a transfer running and
// then complete.

// Centred horizontally over the main window, its top half the main window's
// height less its own height.
void PlaceOverMainWindow(QDialog* dialog, QWidget* mainWindow);

void SetUpPromDialog(QDialog* dialog, const QString& name, const QString& caption);

// True while the marks are narrower than the box that shows them.
bool MarksFit(const QWidget* box, const QString& marks);

// A label with its object name.
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text);

// The controls that show a transfer: "Please wait ...", the progress row,
// the complete line and the OK button that closes the dialog afterwards.
// They belong to the dialog and go with it.
struct TransferProgress {
    QLabel* wait = nullptr;
    QLabel* progressLabel = nullptr;
    QLineEdit* progress = nullptr;
    QLabel* completeLabel = nullptr;
    QPushButton* done = nullptr;
};

// Creates lblWait, lblProgress and txtProgress (read-only), in that order,
// so the dialog's tab order stays the order its controls are made in.
void CreateProgressRow(QDialog* dialog, TransferProgress& parts);

// Creates lblComplete with its text and the closing OK button of that name.
void CreateCompleteRow(QDialog* dialog, TransferProgress& parts, const QString& completeText,
                       const QString& doneName);

// Fills the hooks by which a transfer shows itself in the parts: the
// progress text and its width test, the focus back to the dialog, the
// closing of the dialog, the finish (progress and the dialog's cancel
// button hidden, the OK button shown) and the complete line, followed by
// completedFile when the dialog names one. busy is the dialog's flag that
// keeps it open while the transfer runs; the hooks do nothing once the
// dialog has gone.
void ShowTransferIn(QDialog* dialog, const TransferProgress& parts, QPushButton* cancel, bool* busy,
                    const QString& completedFile, TransferHooks& hooks);

}  // namespace kel::gui
