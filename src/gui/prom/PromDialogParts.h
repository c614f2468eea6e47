#pragma once

#include "core/prom/TransferHooks.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace kel::gui {

// What the three PROMs dialogs share: their place over the main window, the
// set-up as modeless windows that go when closed, and the width test of
// their rows of progress marks.

// Centred horizontally over the main window, its top half the main window's
// height less its own height.
void PlaceOverMainWindow(QDialog* dialog, QWidget* mainWindow);

void SetUpPromDialog(QDialog* dialog, const QString& name, const QString& caption);

// True while the marks are narrower than the box that shows them.
bool MarksFit(const QWidget* box, const QString& marks);

// A label with its object name.
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text);

}  // namespace kel::gui
