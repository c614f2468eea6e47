#pragma once

#include "core/words/WordsBuild.h"
#include "gui/words/WordsWindow.h"

#include <QObject>
#include <QPointer>

namespace kel::gui {

class EditorWindow;
class MainFrame;

// The words database of one main window: the words window, the build
// (with the window as its progress display) and the commands View
// database, Forth words and Make database. Found with Of().
class WordsHub : public QObject {
    Q_OBJECT
public:
    // Creates the hub of `main` and registers the editor windows' commands.
    static WordsHub& Install(MainFrame& main);
    static WordsHub& Of(MainFrame& main);
    ~WordsHub() override;

    WordsBuild& build() { return build_; }
    WordsWindow* window() const { return window_; }

    // "&View database": the file dialog, then the words window on the choice.
    void ViewDatabase();
    // "&Forth words": the words window on the board's template.
    void ForthWords();
    // "&Make database" of an editor window.
    void MakeDatabase(EditorWindow& window);

    // Closes the words window (also during a build: the build closes it).
    void CloseWordsWindow();
    // Creates the words window on the current database; null when the
    // database did not open (the message has been shown).
    WordsWindow* CreateWordsWindow();

private:
    explicit WordsHub(MainFrame& main);
    void InstallBuildHooks();
    WordsWindow* ProgressWindow();
    // F1 in the words window goes to the help of the editors' workspace.
    void ConnectHelp(WordsWindow& window);
    bool RefuseWhileBuilding();

    MainFrame& main_;
    WordsBuild build_;
    QPointer<WordsWindow> window_;
};

}  // namespace kel::gui
