#pragma once

#include "core/words/WordsDatabase.h"

#include <QMdiSubWindow>

#include <functional>

class QLabel;
class QListWidget;
class QMdiArea;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;

namespace kel {
class Program;
}

namespace kel::gui {

// frmWords: the words of the current database (list lstWords, and for the
// selected word its definition txtWords, file txtFile and references
// txtReferences), and, while a build runs, its progress display (lblWait,
// the marks of lblMaking and the Stop button cmdESC). The window holds the
// database open while it shows it and closes it with itself.
class WordsWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    WordsWindow(Program& program, QMdiArea* mdiArea);
    ~WordsWindow() override;

    // Viewer: opens the database WordsDatabase names and lists its words.
    // False (the window should go) when it does not open; the "Database
    // file " message has then been shown.
    bool OpenAndList();

    // Progress display of a build: the viewer's controls hidden, the
    // caption, the labels and Stop shown.
    void ShowProgressDisplay(const QString& caption);
    void SetProcessingCaption(const QString& text);
    void SetMarks(const QString& marks);
    void HideStop();
    // Progress marks that fit across lblMaking.
    int ProgressWidth() const;
    bool InProgressMode() const;

    // The Stop button was pressed.
    std::function<void()> stopRequested;
    // F1 in the list or one of the three text boxes.
    std::function<void(const QString& topic)> contextHelp;

    // Closes the window even while it is a progress display (the build
    // itself closes it).
    void ForceClose();

    QListWidget* list() const { return lstWords_; }
    WordsDatabase& database() { return database_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSelected();
    void SetViewerControlsVisible(bool visible);
    void Arrange();
    void ApplyColours();

    Program& program_;
    WordsDatabase database_;
    QWidget* body_ = nullptr;
    QListWidget* lstWords_ = nullptr;
    QPlainTextEdit* txtWords_ = nullptr;
    QLineEdit* txtFile_ = nullptr;
    QLineEdit* txtReferences_ = nullptr;
    QPushButton* cmdFileIt_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdSuggest_ = nullptr;
    QPushButton* cmdPrintSug_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdESC_ = nullptr;
    QLabel* lblWait_ = nullptr;
    QLabel* lblMaking_ = nullptr;
    bool forced_ = false;
};

}  // namespace kel::gui
