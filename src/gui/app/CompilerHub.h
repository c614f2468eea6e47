#pragma once

#include "core/compiler/CompileReport.h"
#include "core/compiler/ResumeState.h"
#include "core/compiler/SelectionOrigin.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;

namespace kel {
class CompileEngine;
}

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;
class MainWindow;
class ReportWindow;

// The compiler driver of one main window: the report (lines kept in the
// core, shown by frmStatus), the compile engine over the main window's link,
// and the editor's Compile menu commands. Created by the main window with its
// other subsystems; found with Of().
class CompilerHub : public QObject {
    Q_OBJECT
public:
    // Creates the hub of `main`; the editor's compile commands are wired when
    // the start-up places the report window.
    static CompilerHub& Install(MainWindow& main);
    // The hub of `main` (installed on first use).
    static CompilerHub& Of(MainWindow& main);
    ~CompilerHub() override;

    CompileReport& report() { return report_; }
    CompileEngine& engine();
    // frmStatus, created when missing.
    ReportWindow* EnsureReportWindow();
    ReportWindow* reportWindow() const;
    // Start-up: the report window placed and emptied, the Compile menu wired.
    void PlaceReportWindow();

    // --- the Compile menu of the editor windows
    void CompileThisWindow(EditorWindow& window);
    void CompileSelectedText(EditorWindow& window);
    void CompileFromLastDefinition(EditorWindow& window);
    void CompileRecentFile(EditorWindow& window, const QString& entry);
    void ToggleQuickCompile(QAction& item);
    void ToggleNoCompileDisplay(QAction& item);
    // "&Resume from line N of FILE": goes on from the kept failing line.
    void ResumeCompile();
    // The resume items of the editor windows and the report: shown with the
    // kept failing line while there is one to go on from; Shift+F8 is theirs
    // then, and From Last definition's otherwise.
    void UpdateResumeItems();
    // Compiles text through SELECTED.KEL.
    void CompileSelection(EditorWindow& window, const QString& text);

    // "Show &transcript": the last compilation's transcript opened by the
    // system (a spreadsheet), or the message that there is none.
    void ShowTranscript();
    // Hands a file to the system's "Open" action (replaced by tests).
    std::function<void(const QString& path)> openDocument;

    // Shows the line named by the report line in the editor window whose
    // caption is activeFile and returns its slot; one past the last slot when
    // no window shows the file.
    int ShowErrorLine(const QString& activeFile, const QString& reportLine);
    // The same with the line number given: line `lineNumber` of `file`.
    int ShowFileLine(const QString& file, int lineNumber);

private:
    explicit CompilerHub(MainWindow& main);
    void RegisterEditorCommands();
    void InstallEngineHooks();
    void SetCheckMarks(const char* itemName, bool checked);
    void ApplyResumeItem(QAction* resume, QAction* last, const ResumeState& state);
    QString SelectedReportLine() const;
    // The error jump after a failed compilation, to the source window of a
    // compiled selection when the failing line came from it.
    void JumpToError(const QString& activeFile);
    void SelectLine(EditorWindow& window, int lineNumber);
    void ForgetSelection();

    MainWindow& main_;
    CompileReport report_;
    std::unique_ptr<CompileEngine> engine_;
    QPointer<ReportWindow> reportWindow_;
    bool commandsRegistered_ = false;
    // The selection last compiled through SELECTED.KEL and its window; empty
    // once a file is compiled.
    SelectionOrigin selectionOrigin_;
    QPointer<EditorWindow> selectionWindow_;
};

}  // namespace kel::gui
