#pragma once

#include "gui/editor/BackupRestore.h"

#include <QObject>

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// Finding one's way in an editor window: the line-number gutter (the option
// "&Line numbers"), "&Go to line" (Ctrl+G) and the status bar with the
// caret's line and column, the 80-column count of its line and the file's
// line ends.
class EditorNavigation : public QObject {
    Q_OBJECT
public:
    static EditorNavigation& Install(EditorWorkspace& workspace);

    // The input box the line number is asked with (tests replace it).
    TextInputBox inputBox;

    // Puts the caret at the start of the 0-based line and shows it.
    static void GoToLine(EditorWindow& window, int line);

private:
    explicit EditorNavigation(EditorWorkspace& workspace);
    void AskAndGo(EditorWindow& window);
};

}  // namespace kel::gui
