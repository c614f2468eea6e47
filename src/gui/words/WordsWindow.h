#pragma once

#include "core/editor/DateTimeText.h"
#include "core/words/WordsDatabase.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QMdiSubWindow>

#include <functional>

class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;

namespace kel {
class Program;
}

namespace kel::gui {

// lstWords: typing a word's first letters selects it (the entries begin
// with a space and end with a marker, so the list's own search would not).
class WordsListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    void keyboardSearch(const QString& search) override;

private:
    QString typed_;
    QElapsedTimer lastKey_;
};

// frmWords: the words of the current database (list lstWords, and for the
// selected word its definition txtWords, file txtFile and references
// txtReferences), the words report (Print, File it), the suggestions report
// of the last build (Suggest, then Print and OK), and, while a build runs,
// its progress display (lblWait, the marks of lblMaking and the Stop button
// cmdESC). The window holds the database open while it shows it and closes
// it with itself.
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
    // The suggestions report is shown in place of the list.
    bool InSuggestionsView() const { return suggestionsView_; }

    // The commands of the buttons.
    void FileIt();
    void PrintReport();
    void ShowSuggestions();
    void PrintSuggestions();
    void ReturnToList();

    // The Stop button was pressed.
    std::function<void()> stopRequested;
    // F1 in the list or one of the three text boxes.
    std::function<void(const QString& topic)> contextHelp;
    // The time the reports are stamped with (the system's when not set).
    Clock clock;

    // Closes the window even while it is a progress display (the build
    // itself closes it).
    void ForceClose();

    QListWidget* list() const { return lstWords_; }
    WordsDatabase& database() { return database_; }
    // The full name of the word shown (the list shows 11 characters).
    const QString& ShownWord() const { return shownWord_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSelected();
    void SetViewerControlsVisible(bool visible);
    void Arrange();
    void ApplyColours();
    void Place(QMdiArea* mdiArea);
    double MeanCharWidth() const;
    double CellWidth() const;
    // Around the making of a words report: the list stays, the rest is
    // replaced by "Please wait ...".
    void BeginReport();
    void EndReport();
    bool WriteReportTo(const QString& target);
    // True when there is a suggestions report; else shows the message.
    bool CheckSuggestions();
    QString SuggestionsPath() const;
    // Prints report lines with the block rule on the window's printer.
    void PrintLines(const QStringList& lines);

    Program& program_;
    WordsDatabase database_;
    QWidget* body_ = nullptr;
    WordsListBox* lstWords_ = nullptr;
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
    QString shownWord_;
    int savedIndex_ = -1;
    bool suggestionsView_ = false;
    bool forced_ = false;
};

}  // namespace kel::gui
