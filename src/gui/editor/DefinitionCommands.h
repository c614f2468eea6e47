#pragma once

#include "core/editor/IncludeTreeWords.h"

#include <QHash>
#include <QObject>

class QListWidget;

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// "&Go to definition" (F12) and "List &uses" (Shift+F12) of the editor
// windows: the word at the caret looked up in the include tree of the
// window's file, else in the tree of an open program that includes that
// file. The trees are scanned once and kept until a file is saved.
class DefinitionCommands : public QObject {
    Q_OBJECT
public:
    static DefinitionCommands& Install(EditorWorkspace& workspace);

    // The word under or just before the caret of the window, or empty.
    static QString WordAtCaret(const EditorWindow& window);

    void GoToDefinition(EditorWindow& window);
    // Ctrl+click: on the file name of an INCLUDE line, opens the file the
    // compile would include; elsewhere, GoToDefinition.
    void FollowLink(EditorWindow& window);
    // Opens frmUses with every use of the word at the caret.
    void ListUses(EditorWindow& window);
    // Shows the place in an editor window (opened when none shows its
    // file) with its line selected.
    void ShowPlace(const WordPlace& place);
    // The window showing the file at its real path, opened when there is
    // none, made current; null when the file cannot be read.
    EditorWindow* ShowFile(const QString& diskPath);

    // The tree of a window's file, scanned when not kept; null for an
    // untitled window.
    const IncludeTreeWords* TreeOf(const EditorWindow& window);
    int ScanCount() const { return scans_; }

private:
    explicit DefinitionCommands(EditorWorkspace& workspace);
    // The definition a use in the window's file compiles against in the
    // tree of another open window whose program includes that file.
    std::optional<WordPlace> DefinitionInIncludingTree(const QString& word,
                                                       const EditorWindow& window, int line,
                                                       int column);

    EditorWorkspace& workspace_;
    QHash<QString, IncludeTreeWords> trees_;  // by the top file's real path
    int scans_ = 0;
};

}  // namespace kel::gui
