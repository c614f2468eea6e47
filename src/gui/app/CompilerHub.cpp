#include "gui/app/CompilerHub.h"
#include "gui/common/BusyPointer.h"

#include "core/base/FileResolver.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/SearchPathCommands.h"
#include "core/editor/RecentFiles.h"
#include "gui/app/MainWindow.h"
#include "gui/common/InputBox.h"
#include "gui/compiler/ReportWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/ExternalProgramsCommands.h"
#include "gui/editor/PrintCommands.h"
#include "gui/link/LinkHub.h"
#include "gui/link/TerminalWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

namespace kel::gui {

namespace {

// Install finds an existing hub by this object name, so the constructor has to set it.
const char* const kHubName = "compilerHub";

// Equal text settles it without resolving paths. Otherwise both names are resolved, and an empty
// result for the caption counts as no match; without that test two names that both resolve to
// nothing would pass for the same file.
bool SameFile(const QString& caption, const QString& file) {
    if (caption == file) return true;
    const QString a = ResolvePath(caption);
    return !a.isEmpty() && a == ResolvePath(file);
}

}  // namespace

// The main window is the QObject parent and so deletes the hub. The engine and the report window
// are not made here but when they are first asked for.
CompilerHub::CompilerHub(MainWindow& main) : QObject(&main), main_(main) {
    setObjectName(QString::fromLatin1(kHubName));
    openDocument = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));  // failures are ignored
    };
}

// Defined here because the header only forward-declares CompileEngine, and unique_ptr needs the
// complete type to delete it.
CompilerHub::~CompilerHub() = default;

ReportWindow* CompilerHub::reportWindow() const {
    return reportWindow_;
}

// Calling this again returns the same hub: the search covers the direct children of the main
// window, where the constructor puts it. The caller does not own the result.
CompilerHub& CompilerHub::Install(MainWindow& main) {
    if (auto* hub =
            main.findChild<CompilerHub*>(QString::fromLatin1(kHubName), Qt::FindDirectChildrenOnly))
        return *hub;
    return *new CompilerHub(main);
}

CompilerHub& CompilerHub::Of(MainWindow& main) {
    return Install(main);
}

// Builds the engine on the first call, over the link and the report. engine_ must be assigned
// before InstallEngineHooks runs, since that function fills engine_->hooks directly. A first call
// needs the main window's link hub to exist already.
CompileEngine& CompilerHub::engine() {
    if (!engine_) {
        engine_ =
            std::make_unique<CompileEngine>(main_.program(), main_.linkHub()->link(), report_);
        engine_->ResumeStatePath = ResumeStateFilePath(main_.program().derived.WindowsFolder);
        // The engine is told of the restart first, because the resume items are then redrawn from
        // the state it keeps.
        main_.linkHub()->link().onBoardRestart = [this] {
            engine_->BoardRestarted();
            UpdateResumeItems();
        };
        InstallEngineHooks();
    }
    return *engine_;
}

// reportWindow_ is a QPointer and turns null when the window is destroyed, so the next call builds
// a new one and wires all its callbacks again. The report lines belong to the hub, not to the
// window, and outlast it.
ReportWindow* CompilerHub::EnsureReportWindow() {
    if (!reportWindow_) {
        reportWindow_ = new ReportWindow(main_.program(), report_, main_.mdiArea());
        ReportWindow* window = reportWindow_;
        window->haltBoard = [this] { main_.linkHub()->link().HaltBoard(); };
        window->beepUnlessQuiet = [this] { main_.linkHub()->link().BeepUnlessQuiet(); };
        window->focusCurrentEditor = [this] { EditorWorkspace::Of(main_).FocusCurrentEditor(); };
        // The workspace's help handler is looked up when help is asked for, so one assigned after
        // this window was made is still used.
        window->contextHelp = [this](const QString& topic) {
            EditorWorkspace& editors = EditorWorkspace::Of(main_);
            if (editors.contextHelp) editors.contextHelp(topic);
        };
        window->SetCommand(QStringLiteral("mnuPPrint"), [this] {
            PrintCompilationReport(reportWindow_, main_.program(), report_.Lines());
        });
        window->SetCommand(QStringLiteral("mnuPTranscript"), [this] { ShowTranscript(); });
        window->SetCommand(QStringLiteral("mnuRResume"), [this] { ResumeCompile(); });
        window->SetCommand(QStringLiteral("mnuPShell"), [this] {
            ExternalProgramsCommands::OpenCommandShell(EditorWorkspace::Of(main_));
        });
        window->SetCommand(QStringLiteral("mnuWCascade"),
                           [this] { EditorWorkspace::Of(main_).CascadeSource(); });
        window->SetCommand(QStringLiteral("mnuWArrangeIcons"),
                           [this] { EditorWorkspace::Of(main_).ArrangeIcons(); });
        window->show();
    }
    return reportWindow_;
}

// May be called again: the report is then emptied once more, but commandsRegistered_ keeps the
// commands from being registered twice. The resume items come last so that the report window's own
// item is there to be updated; this step also creates the engine if nothing has yet.
void CompilerHub::PlaceReportWindow() {
    EnsureReportWindow()->ResetReport();
    // The Compile menu is wired with the report window at start-up: both
    // exist from here on for the program's life.
    if (!commandsRegistered_) {
        commandsRegistered_ = true;
        RegisterEditorCommands();
    }
    UpdateResumeItems();
}

void CompilerHub::InstallEngineHooks() {
    CompileHooks& hooks = engine_->hooks;
    LinkHub* link = main_.linkHub();
    hooks.focusTerminal = [link] { link->FocusTerminal(); };
    hooks.focusReport = [this] {
        if (ReportWindow* window = EnsureReportWindow()) {
            main_.mdiArea()->setActiveSubWindow(window);
            window->list()->setFocus();
        }
    };
    // The marks label spans half the terminal, one text line high; both
    // labels are centred in the terminal as it is when they are shown.
    auto centre = [link] {
        TerminalWindow* terminal = link->Terminal();
        if (!terminal) return;
        QLabel* marks = terminal->compilationLabel();
        QLabel* caption = terminal->progressLabel();
        marks->resize(std::max(1, terminal->width() / 2), marks->fontMetrics().height() + 4);
        caption->adjustSize();
        marks->move((terminal->width() - marks->width()) / 2,
                    (terminal->height() - marks->height()) / 2);
        caption->move((terminal->width() - caption->width()) / 2, marks->y() - caption->height());
    };
    hooks.centreProgressLabels = centre;
    hooks.showProgressLabels = [link, centre](bool shown) {
        TerminalWindow* terminal = link->Terminal();
        if (!terminal) return;
        if (shown) centre();
        terminal->progressLabel()->setVisible(shown);
        terminal->compilationLabel()->setVisible(shown);
    };
    hooks.progressWidth = [link] {
        TerminalWindow* terminal = link->Terminal();
        if (!terminal) return 0;
        const int mark = QFontMetrics(terminal->font()).horizontalAdvance(QChar(127));
        return mark > 0 ? terminal->compilationLabel()->width() / mark : 0;
    };
    hooks.progressCaption = [link](const QString& text) {
        if (TerminalWindow* terminal = link->Terminal())
            terminal->compilationLabel()->setText(text);
    };
    hooks.showErrorLine = [this](const QString& activeFile, const QString&) {
        JumpToError(activeFile);
    };
    hooks.linesProgress = [this](const LineProgress& progress) {
        if (reportWindow_) reportWindow_->ShowLineProgress(LineProgressText(progress));
    };
    hooks.compileSettingsChanged = [this] {
        for (EditorWindow* w : EditorWorkspace::Of(main_).OpenEditors()) w->ApplyCheckMarks();
    };
}

void CompilerHub::ShowTranscript() {
    const QString path = engine().LastTranscriptPath;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        main_.program().Prompt().Inform(PromptIcon::Information, kNoTranscriptMessage);
        return;
    }
    if (openDocument) openDocument(path);
}

// The current row of the report list wins, so the user can pick which error to go to; without a
// window or a current row the last report line is used.
QString CompilerHub::SelectedReportLine() const {
    if (reportWindow_ && reportWindow_->list()->currentItem())
        return reportWindow_->list()->currentItem()->text();
    return report_.LastReportLine();
}

void CompilerHub::JumpToError(const QString& activeFile) {
    EditorWorkspace& editors = EditorWorkspace::Of(main_);
    const int reported = ReportLineNumber(SelectedReportLine());
    ErrorJump jump = MapErrorToOrigin(main_.program(), selectionOrigin_, activeFile, reported);
    if (jump.inOrigin) {
        if (selectionWindow_) {
            SelectLine(*selectionWindow_, jump.line);
            return;
        }
        // The window was closed since: its file, when it has one, is opened
        // again; an untitled window's text is only left in the scratch file.
        if (selectionOrigin_.SourceDiskPath().isEmpty()) jump = {activeFile, reported, false};
    }
    // The file that failed by its real path: its upper-cased name may match a
    // look-alike as well.
    const QString disk = jump.inOrigin ? QString() : engine().ActiveDiskPath();
    const QString file = disk.isEmpty() ? jump.file : disk;
    if (ShowFileLine(file, jump.line) > editors.table().SlotCount()) {
        QString name = file;
        if (LoadSourceFile(editors, name)) ShowFileLine(file, jump.line);
    }
}

void CompilerHub::ForgetSelection() {
    selectionOrigin_ = SelectionOrigin();
    selectionWindow_.clear();
}

void CompilerHub::SelectLine(EditorWindow& window, int lineNumber) {
    EditorWorkspace::Of(main_).ShowEditor(window.slot());
    const TextSelection line = WholeLineSelection(window.Text(), lineNumber);
    window.SetSelectionCaretAtStart(line.start, line.length);
}

int CompilerHub::ShowErrorLine(const QString& activeFile, const QString& reportLine) {
    return ShowFileLine(activeFile, ReportLineNumber(reportLine));
}

int CompilerHub::ShowFileLine(const QString& file, int lineNumber) {
    EditorWorkspace& editors = EditorWorkspace::Of(main_);
    for (int slot : editors.table().OpenSlots()) {
        EditorWindow* window = editors.Editor(slot);
        if (!window) continue;
        // The failing file by its real path when the run knows it.
        const bool same = !window->diskPath().isEmpty() && QFileInfo(file).isFile()
                              ? window->diskPath() == file
                              : SameFile(window->caption(), file);
        if (!same) continue;
        SelectLine(*window, lineNumber);
        return slot;
    }
    return editors.table().SlotCount() + 1;
}

void CompilerHub::RegisterEditorCommands() {
    EditorWorkspace& editors = EditorWorkspace::Of(main_);
    editors.RegisterCommand(QStringLiteral("mnuCThisWindow"),
                            [this](EditorWindow& w) { CompileThisWindow(w); });
    editors.RegisterCommand(QStringLiteral("mnuCSelected"),
                            [this](EditorWindow& w) { CompileSelectedText(w); });
    editors.RegisterCommand(QStringLiteral("mnuCLast"),
                            [this](EditorWindow& w) { CompileFromLastDefinition(w); });
    editors.RegisterCommand(QStringLiteral("mnuCResume"),
                            [this](EditorWindow&) { ResumeCompile(); });
    editors.OnEditorCreated([this](EditorWindow& w) {
        ApplyResumeItem(w.action(QStringLiteral("mnuCResume")),
                        w.action(QStringLiteral("mnuCLast")), engine().KeptResumeState());
    });
    for (int i = 1; i <= kRecentFileCount; ++i) {
        editors.RegisterCommand(QStringLiteral("mnuCRecentFile") + QString::number(i),
                                [this](EditorWindow& w, QAction& item) {
                                    CompileRecentFile(w, item.data().toString());
                                });
    }
    // "Source file &Paths": the search paths through the input box.
    editors.RegisterCommand(QStringLiteral("mnuOPAdd"), [this](EditorWindow&) {
        Program& program = main_.program();
        const QString answer =
            InputBox::Ask(&main_, AddPathsTitle(), AddPathsPrompt(), QString(), program.yield);
        AddOrDisplayPaths(program, answer);
    });
    editors.RegisterCommand(QStringLiteral("mnuOPDefault"),
                            [this](EditorWindow&) { SetDefaultPaths(main_.program()); });
    editors.RegisterCommand(QStringLiteral("mnuCQuick"),
                            [this](EditorWindow&, QAction& item) { ToggleQuickCompile(item); });
    editors.RegisterCommand(QStringLiteral("mnuCNoDisplay"),
                            [this](EditorWindow&, QAction& item) { ToggleNoCompileDisplay(item); });
}

// Also works without a current editor window, for instance from the report window; there is then
// nothing to save. If the save is refused, the resume is dropped and the kept state stays as it
// was.
void CompilerHub::ResumeCompile() {
    Program& program = main_.program();
    if (RefuseInTerminalMode(program)) return;
    // The fix made in an editor window goes to disk first, as before any
    // compile.
    if (EditorWindow* window = EditorWorkspace::Of(main_).CurrentEditorWindow()) {
        if (!SaveBeforeCompile(*window)) return;
    }
    engine().ResumeCompile();
    UpdateResumeItems();
}

// Moves Shift+F8 between the two items. Qt treats a key shared by two active items as ambiguous
// and triggers neither, so one must give it up when the other takes it. The report window has no
// second item and passes null for last.
void CompilerHub::ApplyResumeItem(QAction* resume, QAction* last, const ResumeState& state) {
    if (!resume) return;
    // A valid state that something has superseded is not offered either.
    const bool offered = state.IsValid() && state.supersededBy.isEmpty();
    const QKeySequence shiftF8(QStringLiteral("Shift+F8"));
    resume->setVisible(offered);
    resume->setText(offered ? ResumeCaption(state) : QStringLiteral("&Resume"));
    resume->setShortcut(offered ? shiftF8 : QKeySequence());
    if (last) last->setShortcut(offered ? QKeySequence() : shiftF8);
}

// Call this after whatever may have changed the kept state. The state is fetched once, so the
// editors and the report window show the same offer.
void CompilerHub::UpdateResumeItems() {
    const ResumeState state = engine().KeptResumeState();
    for (EditorWindow* w : EditorWorkspace::Of(main_).OpenEditors())
        ApplyResumeItem(w->action(QStringLiteral("mnuCResume")),
                        w->action(QStringLiteral("mnuCLast")), state);
    if (reportWindow_)
        ApplyResumeItem(reportWindow_->action(QStringLiteral("mnuRResume")), nullptr, state);
}

void CompilerHub::CompileThisWindow(EditorWindow& window) {
    Program& program = main_.program();
    if (RefuseInTerminalMode(program)) return;
    if (!SaveBeforeCompile(window)) return;
    ForgetSelection();
    engine().CompileFile(program.settings.CurrentFile, window.diskPath());
    UpdateResumeItems();
}

void CompilerHub::CompileRecentFile(EditorWindow& window, const QString& entry) {
    Program& program = main_.program();
    if (RefuseInTerminalMode(program)) return;
    SaveBeforeCompile(window);
    OpenSourceWindow(EditorWorkspace::Of(main_), entry);
    ForgetSelection();
    engine().CompileFile(program.settings.CurrentFile, program.CurrentDiskFile());
}

void CompilerHub::CompileSelectedText(EditorWindow& window) {
    Program& program = main_.program();
    if (RefuseInTerminalMode(program)) return;
    if (window.SelLength() == 0) {
        program.Prompt().Inform(PromptIcon::Information, kNoTextSelectedMessage);
        return;
    }
    CompileSelection(window, window.SelectedText());
}

// Selects from the start that LastDefinitionStart finds for the caret position to the end of the
// text, then goes the way of a selection compile. In a text of 500 characters with a start of 420,
// the last 80 are selected and compiled. The selection stays visible in the window and shows what
// was sent.
void CompilerHub::CompileFromLastDefinition(EditorWindow& window) {
    Program& program = main_.program();
    if (RefuseInTerminalMode(program)) return;
    const QString text = window.Text();
    const int start = LastDefinitionStart(text, window.SelStart());
    window.SetSelection(start, static_cast<int>(text.size()) - start);
    CompileSelection(window, window.SelectedText());
}

void CompilerHub::CompileSelection(EditorWindow& window, const QString& text) {
    Program& program = main_.program();
    QString name;
    {
        BusyPointer busy;
        name = WriteSelectedFile(program, text);
    }
    if (name.isEmpty()) return;
    // The other windows are saved as before any compile; the compiled text
    // is the selection in SELECTED.KEL whatever the answer.
    // Where each line came from, taken before the save drops the selection.
    SelectionOrigin origin;
    if (window.SelectedText() == text)
        origin = SelectionOrigin(window.Text(), window.SelStart(), window.SelLength(),
                                 window.caption(), window.diskPath());
    QPointer<EditorWindow> guard(&window);
    SaveBeforeCompile(window);
    ForgetSelection();
    if (guard && !origin.IsEmpty()) {
        // The save may have given an untitled window its name.
        origin.NameSource(window.caption(), window.diskPath());
        selectionOrigin_ = origin;
        selectionWindow_ = guard;
    }
    BusyPointer busy;
    engine().CompileFile(name);
    UpdateResumeItems();
}

// Editor windows carry their own copies of the menu, so a setting shared by all has to be marked
// in each open one. Windows without the item are skipped.
void CompilerHub::SetCheckMarks(const char* itemName, bool checked) {
    for (EditorWindow* w : EditorWorkspace::Of(main_).OpenEditors())
        if (QAction* item = w->action(QString::fromLatin1(itemName))) item->setChecked(checked);
}

void CompilerHub::ToggleQuickCompile(QAction& item) {
    // The item has already flipped its own check mark when this runs.
    const bool wasChecked = !item.isChecked();
    // The answer of the core function, not the item's own flip, decides the mark. It is set in all
    // open editors, the clicked one included, which brings them back in line if the two differ.
    SetCheckMarks("mnuCQuick", kel::ToggleQuickCompile(main_.program(), wasChecked));
}

void CompilerHub::ToggleNoCompileDisplay(QAction& item) {
    const bool wasChecked = !item.isChecked();
    SetCheckMarks("mnuCNoDisplay", kel::ToggleNoCompileDisplay(main_.program(), wasChecked));
}

}  // namespace kel::gui
