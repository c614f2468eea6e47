/*
 * Edits the shared search state in a modeless dialog and starts the search through a callback
 * given by its creator. Direction and case go into the state as soon as they are clicked, while
 * the text is stored only when a search, a replace or a cancel takes it. ShowReplace can extend
 * the same dialog with replace controls, after which it stays open between searches. F3 and Esc
 * are routed to the find and cancel handlers.
 */
#include "gui/editor/FindDialog.h"

#include "core/editor/FindState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kel::gui {

// The state is held by reference and must outlive the dialog. The dialog deletes itself when
// closed, so look it up by name each time instead of keeping a plain pointer.
FindDialog::FindDialog(FindState& state, std::function<void()> findNext, QWidget* parent)
    : QDialog(parent), state_(state), findNext_(std::move(findNext)) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    label_ = new QLabel(QStringLiteral("Find What:"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    label_->setBuddy(text_);

    frame_ = new QGroupBox(QStringLiteral("Direction"), this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    up_ = new QRadioButton(QStringLiteral("Up"), frame_);
    up_->setObjectName(QStringLiteral("optDirection0"));
    down_ = new QRadioButton(QStringLiteral("Down"), frame_);
    down_->setObjectName(QStringLiteral("optDirection1"));
    auto* directions = new QHBoxLayout(frame_);
    directions->addWidget(up_);
    directions->addWidget(down_);

    matchCase_ = new QCheckBox(QStringLiteral("Match Case"), this);
    matchCase_->setObjectName(QStringLiteral("chkCase"));

    find_ = new QPushButton(QStringLiteral("Find / F3"), this);
    find_->setObjectName(QStringLiteral("cmdFind"));
    find_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel / ESC"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = grid_ = new QGridLayout(this);
    grid->addWidget(label_, 0, 0);
    grid->addWidget(text_, 0, 1, 1, 2);
    grid->addWidget(find_, 0, 3);
    grid->addWidget(frame_, 1, 1);
    grid->addWidget(matchCase_, 1, 0, Qt::AlignBottom);
    grid->addWidget(cancel_, 1, 3, Qt::AlignTop);

    // Opening the dialog: cmdFind waits for text, the search goes down.
    // The option buttons and Match Case show the state the next search uses.
    find_->setEnabled(false);
    // 1 is down and 0 is up. The direction starts over at each opening, whereas the case setting
    // carries over from the last search.
    state_.FindDirection = 1;
    down_->setChecked(true);
    matchCase_->setChecked(state_.FindCase == 1);

    connect(text_, &QLineEdit::textChanged, this, &FindDialog::TextEdited);
    // The clicked signals fire for the user's actions but not for setChecked, so setting up the
    // controls from code does not write back into the state.
    connect(matchCase_, &QCheckBox::clicked, this,
            [this](bool checked) { state_.FindCase = checked ? 1 : 0; });
    connect(up_, &QRadioButton::clicked, this, [this] { state_.FindDirection = 0; });
    connect(down_, &QRadioButton::clicked, this, [this] { state_.FindDirection = 1; });
    connect(find_, &QPushButton::clicked, this, &FindDialog::FindClicked);
    connect(cancel_, &QPushButton::clicked, this, &FindDialog::CancelClicked);

    // The filter sits on the input controls because key events go first to the control with the
    // focus. The casts give the list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(text_), static_cast<QWidget*>(matchCase_),
                             static_cast<QWidget*>(up_), static_cast<QWidget*>(down_)})
        control->installEventFilter(this);
}

// Puts the dialog near the lower right of the main window. With a client width of 1000 and a
// dialog 400 wide, left is 0.9 * 600 = 540; with a main window 800 high and a dialog 200 high, top
// is 720 - 200 = 520. A dialog larger than the window gets offset 0 instead of a negative one. The
// frame sizes are known only once the dialog has been shown.
void FindDialog::PlaceOver(QWidget* mainWindow) {
    if (!mainWindow) return;
    adjustSize();
    // The main window's client area is its MDI area when it has one.
    QWidget* client = mainWindow;
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow))
        if (main->centralWidget()) client = main->centralWidget();
    const int left = int(0.9 * (client->width() - frameGeometry().width()));
    const int top = int(0.9 * mainWindow->frameGeometry().height() - frameGeometry().height());
    move(mainWindow->frameGeometry().topLeft() + QPoint(qMax(0, left), qMax(0, top)));
}

void FindDialog::TextEdited() {
    // An empty text disables searching. The two replace buttons are created together in
    // ShowReplace, so testing one pointer covers both.
    find_->setEnabled(!text_->text().isEmpty());
    if (replaceOne_) {
        replaceOne_->setEnabled(find_->isEnabled());
        replaceAll_->setEnabled(find_->isEnabled());
    }
}

void FindDialog::ShowReplace(std::function<void()> replace, std::function<void()> replaceAll) {
    // The controls are added once; a second call changes nothing, and the callbacks of the first
    // call stay in force.
    if (replace_) return;
    setWindowTitle(QStringLiteral("Replace"));
    auto* label = new QLabel(QStringLiteral("Replace With:"), this);
    label->setObjectName(QStringLiteral("lblReplace"));
    replace_ = new QLineEdit(this);
    replace_->setObjectName(QStringLiteral("txtReplace"));
    label->setBuddy(replace_);
    replace_->setText(state_.ReplaceString);
    wholeWords_ = new QCheckBox(QStringLiteral("Whole words"), this);
    wholeWords_->setObjectName(QStringLiteral("chkWholeWord"));
    wholeWords_->setChecked(state_.WholeWords);
    replaceOne_ = new QPushButton(QStringLiteral("Replace"), this);
    replaceOne_->setObjectName(QStringLiteral("cmdReplace"));
    replaceAll_ = new QPushButton(QStringLiteral("Replace all"), this);
    replaceAll_->setObjectName(QStringLiteral("cmdReplaceAll"));
    grid_->addWidget(label, 2, 0);
    grid_->addWidget(replace_, 2, 1, 1, 2);
    grid_->addWidget(replaceOne_, 2, 3);
    grid_->addWidget(wholeWords_, 3, 0);
    grid_->addWidget(replaceAll_, 3, 3);
    // The inputs are copied into the state before the callback runs, so the replace works with
    // what the dialog shows now. An empty callback is allowed.
    connect(replaceOne_, &QPushButton::clicked, this, [this, replace] {
        TakeReplaceState();
        if (replace) replace();
    });
    connect(replaceAll_, &QPushButton::clicked, this, [this, replaceAll] {
        TakeReplaceState();
        if (replaceAll) replaceAll();
    });
    // The text may have been entered before these buttons existed, so their enabled state is
    // brought in line with it here.
    TextEdited();
}

// Requires ShowReplace to have run, since it reads the replace field and the whole-words box;
// FindClicked tests replace_ for that reason.
void FindDialog::TakeReplaceState() {
    state_.FindString = text_->text();
    state_.FindCase = matchCase_->isChecked() ? 1 : 0;
    state_.ReplaceString = replace_->text();
    state_.WholeWords = wholeWords_->isChecked();
}

void FindDialog::FindClicked() {
    // F3 arrives here without going through the button, so the empty-text rule is checked again.
    if (!find_->isEnabled()) return;
    state_.FindString = text_->text();
    if (replace_) TakeReplaceState();
    if (findNext_) findNext_();
    // While replacing, the match found is what Replace acts on next.
    if (!replace_) close();
}

void FindDialog::CancelClicked() {
    // Text and case are kept even though nothing is searched, so a later "Find next" can use them.
    state_.FindString = text_->text();
    state_.FindCase = matchCase_->isChecked() ? 1 : 0;
    close();
}

bool FindDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool f3 =
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3;
    // F3 here is cmdFind, never the editor's "Find next" shortcut.
    if (f3 && event->type() == QEvent::ShortcutOverride) {
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes
        // the key arrive as an ordinary KeyPress, which passes through this filter again and
        // starts the search below.
        event->accept();
        return true;
    }
    if (f3) {
        FindClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FindDialog::keyPressEvent(QKeyEvent* event) {
    // Esc is cmdCancel, not a plain reject: it takes the text too.
    if (event->key() == Qt::Key_Escape) {
        CancelClicked();
        return;
    }
    // Other keys keep the QDialog behaviour, such as Enter pressing the default button, which is
    // the find button.
    QDialog::keyPressEvent(event);
}

}  // namespace kel::gui
