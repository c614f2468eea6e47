#include "gui/words/WordsHub.h"

#include "core/compiler/CompileCommands.h"
#include "core/compiler/SourceFile.h"
#include "core/words/DatabasePaths.h"
#include "gui/common/BusyPointer.h"
#include "gui/common/MainFrame.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/words/WordsWindow.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>

namespace kel::gui {

namespace {

const char* const kHubName = "wordsHub";

const QString kWaitViewMessage =
    QStringLiteral("Wait until database complete before changing the words database");

}  // namespace

WordsHub::WordsHub(MainFrame& main) : QObject(&main), main_(main), build_(main.program()) {
    setObjectName(QString::fromLatin1(kHubName));
    InstallBuildHooks();
    EditorWorkspace& editors = EditorWorkspace::Of(main_);
    editors.RegisterCommand(QStringLiteral("mnuDView"), [this](EditorWindow&) { ViewDatabase(); });
    editors.RegisterCommand(QStringLiteral("mnuMForthWords"),
                            [this](EditorWindow&) { ForthWords(); });
    editors.RegisterCommand(QStringLiteral("mnuDMake"),
                            [this](EditorWindow& w) { MakeDatabase(w); });
}

WordsHub::~WordsHub() = default;

WordsHub& WordsHub::Install(MainFrame& main) {
    if (auto* hub =
            main.findChild<WordsHub*>(QString::fromLatin1(kHubName), Qt::FindDirectChildrenOnly))
        return *hub;
    return *new WordsHub(main);
}

WordsHub& WordsHub::Of(MainFrame& main) {
    return Install(main);
}

void WordsHub::CloseWordsWindow() {
    if (!window_) return;
    WordsWindow* window = window_;
    window_ = nullptr;
    window->ForceClose();
}

void WordsHub::ConnectHelp(WordsWindow& window) {
    EditorWorkspace* editors = &EditorWorkspace::Of(main_);
    window.contextHelp = [editors](const QString& topic) {
        if (editors->contextHelp) editors->contextHelp(topic);
    };
}

WordsWindow* WordsHub::CreateWordsWindow() {
    CloseWordsWindow();
    BusyPointer busy;
    auto* window = new WordsWindow(main_.program(), main_.mdiArea());
    ConnectHelp(*window);
    if (!window->OpenAndList()) {
        window->ForceClose();
        return nullptr;
    }
    window_ = window;
    window->show();
    main_.mdiArea()->setActiveSubWindow(window);
    window->list()->setFocus();
    return window;
}

WordsWindow* WordsHub::ProgressWindow() {
    if (!window_) {
        window_ = new WordsWindow(main_.program(), main_.mdiArea());
        ConnectHelp(*window_);
        window_->stopRequested = [this] { build_.StopRequested = true; };
    }
    return window_;
}

void WordsHub::InstallBuildHooks() {
    WordsBuildHooks& hooks = build_.hooks;
    hooks.closeWordsWindow = [this] { CloseWordsWindow(); };
    hooks.showProgressDisplay = [this](const QString& caption) {
        ProgressWindow()->ShowProgressDisplay(caption);
    };
    hooks.progressWidth = [this] { return ProgressWindow()->ProgressWidth(); };
    hooks.progressCaption = [this](const QString& marks) {
        if (window_) window_->SetMarks(marks);
    };
    hooks.processingFile = [this](const QString& text) {
        if (window_) window_->SetProcessingCaption(text);
    };
    hooks.hideStop = [this] {
        if (window_) window_->HideStop();
    };
    hooks.showWordsWindow = [this] { CreateWordsWindow(); };
    hooks.waitCursor = [](bool busy) { SetBusyPointer(busy); };
}

bool WordsHub::RefuseWhileBuilding() {
    // The words window is the running build's progress display.
    if (main_.program().run.BusyState != BusyState::BuildingWords && !build_.IsRunning())
        return false;
    main_.program().Prompt().Inform(PromptIcon::Exclamation, kWaitViewMessage);
    return true;
}

void WordsHub::ViewDatabase() {
    Program& program = main_.program();
    if (RefuseInTerminalMode(program) || RefuseWhileBuilding()) return;
    FileChoice choice;
    choice.kind = FileChoice::Kind::Open;
    choice.title = QStringLiteral("Choose Forth words database");
    choice.fileName = program.settings.WordsDatabase;
    choice.filters = {QStringLiteral("Database files (*.mdb)")};
    const QString chosen = program.ChooseFile(choice);
    if (chosen.isEmpty()) return;
    program.settings.WordsDatabase = chosen.toLower();
    program.WriteSettings();
    CreateWordsWindow();
}

void WordsHub::ForthWords() {
    Program& program = main_.program();
    if (RefuseInTerminalMode(program) || RefuseWhileBuilding()) return;
    QString name =
        DefaultDatabasePathFor(program.derived.ProgramFolder, program.settings.ComputerType);
    program.derived.DefaultDatabasePath = name;
    // The lookup shows "Can't open file " when the template is not there.
    if (!OpenSourceFile(program, name)) return;
    program.settings.WordsDatabase = program.derived.DefaultDatabasePath;
    program.WriteSettings();
    CreateWordsWindow();
}

void WordsHub::MakeDatabase(EditorWindow& window) {
    QPointer<EditorWindow> guard(&window);
    kel::MakeDatabase(main_.program(), build_, window.caption(),
                      [guard] { return guard && SaveBeforeCompile(*guard); });
}

}  // namespace kel::gui
