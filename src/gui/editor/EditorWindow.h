#pragma once

#include "core/base/TextLines.h"
#include "core/editor/LineLengthWatch.h"

#include <QMdiSubWindow>

class QAction;
class QKeyEvent;
class QMenuBar;
class QTextBlock;
class QVBoxLayout;

namespace kel::gui {

class EditorWorkspace;
class SourceTextEdit;

// frmNotePad: one editor window in the main window's MDI area, with its menu
// bar and its text box Text1. The window finds its slot of the editor table
// through its tag, so exchanging slots only re-writes tags.
//
// Text positions in this interface follow the editor's text model: lines are
// separated by CR LF and a position is a 0-based index into that text.
class EditorWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    EditorWindow(EditorWorkspace& workspace, int slot);
    ~EditorWindow() override;

    EditorWorkspace& workspace() const { return workspace_; }

    int slot() const;
    QString tag() const { return tag_; }
    void setTag(int slot);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    bool isUntitled() const;

    bool changed() const;
    void setChanged(bool changed);

    // The file on disk this window was loaded from or last saved to, by its
    // real path; empty while untitled. The caption is the upper-cased name
    // for display and comparison only: two files whose names differ only in
    // letter case share a caption but never a disk path.
    QString diskPath() const { return diskPath_; }
    void setDiskPath(const QString& path) { diskPath_ = path; }
    // How the file was decoded, so a save writes it back the same way.
    TextEncoding encoding() const { return encoding_; }
    void setEncoding(TextEncoding encoding) { encoding_ = encoding; }
    // The line ends of the file as it was read; a save writes CR LF.
    LineEndKind lineEnds() const { return lineEnds_; }
    void setLineEnds(LineEndKind kind);
    // ContentDigest of the file as the window last read or wrote it.
    QByteArray diskDigest() const { return diskDigest_; }
    void setDiskDigest(const QByteArray& digest) { diskDigest_ = digest; }
    // Told by the file services after the text went to the window's own file.
    void NotifySaved() { Q_EMIT saved(); }

    SourceTextEdit* text() const { return text_; }
    QMenuBar* menuBar() const { return menuBar_; }
    // The area under the menu bar that holds Text1; other controls of the
    // window (the backups frame) are added here.
    QVBoxLayout* bodyLayout() const { return bodyLayout_; }
    // A menu item or menu by its name ("mnuFSave", "mnuCompile"), or null.
    QAction* action(const char* objectName) const;
    QAction* action(const QString& objectName) const;
    QList<QAction*> menuActions() const { return actions_; }

    // The text model.
    QString Text() const;                    // lines separated by CR LF
    void SetText(const QString& crlfText);   // as a user change (undoable)
    void LoadText(const QString& crlfText);  // as a load: no change, no undo history
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length);
    // The same selection with the caret at its start, so the caret stays on
    // a selected whole line rather than at the start of the line after it.
    void SetSelectionCaretAtStart(int start, int length);
    QString SelectedText() const;
    void ReplaceSelection(const QString& crlfText);
    int TextLength() const;

    // Applies the editor colours of the settings.
    void ApplyColours();
    // The check marks of the window's option items, from the settings.
    void ApplyCheckMarks();

    // Key handling of Text1; true when the key was consumed.
    bool HandleKey(QKeyEvent* event);
    void TextFocused();

Q_SIGNALS:
    void lineEndsChanged();
    void saved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void TextChanged();
    bool AskToSaveBeforeClose();
    void MoveKeepingColumn(bool up);
    int ToModel(int widgetPosition) const;
    int ToWidget(int modelPosition) const;
    static int ModelStart(const QTextBlock& block);
    static QString PlainText(QString widgetText);
    // A few lines of the text model as a CR LF text of their own, so that a
    // key's rule reads those lines and not a copy of the whole text.
    struct LocalLines {
        QString text;
        int start = 0;  // model position of the text's first character
    };
    // The line at the widget position, with the line before and after it when asked.
    LocalLines LinesAround(int widgetPosition, bool before, bool after) const;
    // The line where the selection starts.
    LocalLines CaretLine() const;

    EditorWorkspace& workspace_;
    QString tag_;
    SourceTextEdit* text_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QList<QAction*> actions_;
    LineLengthWatch watch_;
    bool loading_ = false;
    QString diskPath_;
    QByteArray diskDigest_;
    TextEncoding encoding_ = TextEncoding::Latin1;
    LineEndKind lineEnds_ = LineEndKind::None;
};

}  // namespace kel::gui
