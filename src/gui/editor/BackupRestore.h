#pragma once

#include <QGroupBox>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;
class QWidget;

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// The program's text input box: a title, a prompt and the initial text; the
// typed text, or nothing when cancelled.
using TextInputBox = std::function<std::optional<QString>(
    QWidget* parent, const QString& title, const QString& prompt, const QString& initial)>;

// fraBackups of an editor window: the list of backups to restore from, with
// its two buttons; hidden except while a choice is pending.
class BackupFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit BackupFrame(EditorWindow& window);

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The folder of the backups last suggested or listed for this window.
    QString BackupFolder;

    void ShowChoice(bool shown);

private:
    void Restore();

    EditorWindow& window_;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// "&Back-up" and "&Restore" of the editor windows.
class BackupCommands : public QObject {
    Q_OBJECT
public:
    // Wires the two menu items and gives every editor window its restore frame.
    static BackupCommands& Install(EditorWorkspace& workspace);

    // The input box the backup name is asked with (tests replace it).
    TextInputBox inputBox;

    static void BackUp(EditorWindow& window);
    static void ShowRestoreChoice(EditorWindow& window);
    static BackupFrame* FrameOf(const EditorWindow& window);

private:
    explicit BackupCommands(EditorWorkspace& workspace);
};

}  // namespace kel::gui
