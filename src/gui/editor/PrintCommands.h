#pragma once

#include "core/editor/DateTimeText.h"

#include <QStringList>

class QWidget;

namespace kel {
class Program;
}

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// The editor's "&Print": after the printer dialog, the listing of the
// window's file as it is on disk (an untitled window is saved first), cut
// into definition blocks, on the chosen printer.
void PrintEditorFile(EditorWindow& window, const Clock& clock = {});

// "Print setup": the printer dialog; its choices hold for later prints.
void PrintSetupCommand(EditorWindow& window);

// Wires "&Print" and "Print setup" of every editor window.
void RegisterPrintCommands(EditorWorkspace& workspace, Clock clock = {});

// "&Print compilation report": the report lines on the program's printer
// under the dated heading, or the empty-report message when there are none.
// window is the report window (its main window holds the printer).
void PrintCompilationReport(QWidget* window, Program& program, const QStringList& reportLines,
                            const Clock& clock = {});

}  // namespace kel::gui
