#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kel {
struct FindState;
}

namespace kel::gui {

// frmFind: the modeless find dialog. It edits the find state and hands the
// search itself to findNext; the state outlives the dialog, which is deleted
// when it closes.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    // findNext runs the search (on the current editor) with the state.
    FindDialog(FindState& state, std::function<void()> findNext, QWidget* parent);

    // Places the dialog near the bottom right of the main window.
    void PlaceOver(QWidget* mainWindow);

    // cmdFind: take the text, search, close.
    void FindClicked();
    // cmdCancel (Esc): take the text and Match Case, close.
    void CancelClicked();

    QLineEdit* text() const { return text_; }

    // "&Replace": the replace row (txtReplace, chkWholeWord, cmdReplace,
    // cmdReplaceAll) under the find row; the dialog then stays open after
    // a search, so the match found can be replaced.
    void ShowReplace(std::function<void()> replace, std::function<void()> replaceAll);
    QLineEdit* replaceText() const { return replace_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextEdited();
    void TakeReplaceState();

    FindState& state_;
    std::function<void()> findNext_;
    QLabel* label_ = nullptr;
    QLineEdit* text_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QCheckBox* wholeWords_ = nullptr;
    QPushButton* replaceOne_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
};

} // namespace kel::gui
