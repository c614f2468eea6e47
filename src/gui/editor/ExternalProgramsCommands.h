#pragma once

#include "core/editor/ExternalPrograms.h"

#include <QObject>

namespace kel::gui {

class EditorWorkspace;

// "&External editor", "&Dos window" and "ROM &Updates" of the editor windows;
// the main window's items of the same names call the same functions.
class ExternalProgramsCommands : public QObject {
    Q_OBJECT
public:
    static ExternalProgramsCommands& Install(EditorWorkspace& workspace);
    static ExternalProgramsCommands& Of(EditorWorkspace& workspace);

    // CurrentFile in the external editor, after closing the editor window
    // that shows it (with its save question), so it is not edited twice.
    static void OpenExternalEditor(EditorWorkspace& workspace);
    static void OpenCommandShell(EditorWorkspace& workspace);
    static void ShowRomUpdates(EditorWorkspace& workspace);

    // Where texts handed to the external editor are written; removed when the
    // main window (and with it this object) goes at the end of the program.
    HandOverFolder& handOver() { return handOver_; }

private:
    explicit ExternalProgramsCommands(EditorWorkspace& workspace);
    HandOverFolder handOver_;
};

}  // namespace kel::gui
