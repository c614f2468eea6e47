#pragma once

#include "core/editor/DefinitionOutline.h"
#include "gui/editor/EditorWindow.h"

#include <QDockWidget>
#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QTimer;

namespace kel::gui {

class EditorWorkspace;

// frmOutline: a dock of the main window listing the definitions of the
// active editor's text in order (DefinitionOutline); the item of the
// definition that holds the caret is current, and a click on an item puts
// the caret on that definition. "&Outline" in the editor's Definitions menu
// shows and hides it.
//
// The text is scanned only while the dock is shown: at once when another
// editor becomes active, and after a pause in typing (timOutline), never per
// key. A caret move only looks its line up in the list it has.
class OutlineDock : public QDockWidget {
    Q_OBJECT
public:
    static OutlineDock& Install(EditorWorkspace& workspace);

    // Pause after the last change of the text before it is scanned again.
    static constexpr int kRescanDelayMs = 400;

    QListWidget* list() const { return list_; }
    const QList<OutlineEntry>& entries() const { return entries_; }
    EditorWindow* window() const { return window_; }
    int ScanCount() const { return scans_; }

    // Scans the followed window's text now.
    void Rescan();

private:
    explicit OutlineDock(EditorWorkspace& workspace);
    void Follow(EditorWindow* window);
    void TextChanged(EditorWindow* window);
    void FollowCaret();
    void GoToItem(QListWidgetItem* item);
    void ShowCheckMarks();

    EditorWorkspace& workspace_;
    QListWidget* list_ = nullptr;
    QTimer* timer_ = nullptr;
    QPointer<EditorWindow> window_;
    const QObject* followed_ = nullptr;  // window_ as an object, for its destroyed signal
    QList<OutlineEntry> entries_;
    bool stale_ = true;  // the text changed since the last scan
    int scans_ = 0;
};

}  // namespace kel::gui
