/*
 * Lets the user pick the board type and the port, then connects with or without initialising the
 * board. A click on a board changes the settings in memory at once through ChooseBoard, while the
 * port is only read from the list when a button is pressed. Ok and NoReset both end in Connect, or
 * in the remote dialog when no COM port is selected. Closing the dialog writes the settings out.
 */
#include "gui/link/ComputerDialog.h"

#include "core/app/DerivedPaths.h"
#include "core/link/ConnectionChoices.h"
#include "core/link/PortNames.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/ModelessDialog.h"
#include "gui/link/LinkHub.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kel::gui {

namespace {
// The position is the button's id and also the index into BoardCodes(), so the two lists must keep
// the same order.
const char* const kBoardCaptions[4] = {"KEL4810 ANS Forth", "KEL4810 Fig-Forth (obs.)",
                                       "KEL7731 Fig-Forth", "Terminal emulator"};

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
}  // namespace

ComputerDialog::ComputerDialog(ConnectionDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    SetUpModelessDialog(this, QStringLiteral("frmComputer"), QStringLiteral("Computer board"));
    Program& program = dialogs_.program();

    auto* layout = new QGridLayout(this);
    layout->addWidget(NamedLabel("lblComputerType", QStringLiteral("Computer type"), this), 0, 0);
    lblInstructions_ =
        NamedLabel("lblInstructions", QStringLiteral("Select KEL computer type"), this);
    lblPleaseWait_ = NamedLabel("lblPleaseWait", QStringLiteral("Please wait ..."), this);
    lblPleaseWait_->hide();
    layout->addWidget(lblInstructions_, 1, 0);
    // Shares the grid cell of the instructions; Ok hides one label and shows the other.
    layout->addWidget(lblPleaseWait_, 1, 0);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    auto* boards = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(kBoardCaptions[i]), this);
        options_[i]->setObjectName(QStringLiteral("optComputer_%1").arg(i));
        options_[i]->setToolTip(i < 3 ? QStringLiteral("Select the KEL computer you will be using")
                                      : QStringLiteral("Select if you are not connecting to a KEL "
                                                       "computer"));
        group_->addButton(options_[i], i);
        boards->addWidget(options_[i]);
        // clicked, not toggled: checking a button from code, as the constructor does below, must
        // not run ChooseBoard and change the settings.
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { ChooseBoard(i); });
    }
    layout->addLayout(boards, 2, 0);

    lstConnection_ = new QListWidget(this);
    lstConnection_->setObjectName(QStringLiteral("lstConnection"));
    // The row number is the port number: row 0 is the remote connection and row 3 is COM3.
    // ShowConnection and Connect rely on this, so nothing may be inserted before or between these
    // items.
    lstConnection_->addItem(QStringLiteral("Remote IP"));
    for (int port = 1; port <= kHighestPort; ++port) {
        lstConnection_->addItem(QStringLiteral("COM%1").arg(port));
        lstConnection_->item(port)->setToolTip(hubDevice(port));
    }
    layout->addWidget(lstConnection_, 0, 1, 3, 1);
    lblConnection_ = NamedLabel("lblConnection", QString(), this);
    lblConnection_->setWordWrap(true);
    layout->addWidget(lblConnection_, 3, 0, 1, 2);

    chkNextTime_ = new QCheckBox(this);
    chkNextTime_->setObjectName(QStringLiteral("chkNextTime"));
    auto* next = new QHBoxLayout;
    next->addWidget(chkNextTime_);
    next->addWidget(NamedLabel("lblNextTime", QStringLiteral("Keep this opening dialogue?"), this));
    next->addStretch();
    layout->addLayout(next, 4, 0, 1, 2);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setToolTip(QStringLiteral("Makes connection and sends initialisation string"));
    ok->setDefault(true);
    auto* noReset = new QPushButton(QStringLiteral("No reset"), this);
    noReset->setObjectName(QStringLiteral("cmdCancel"));
    noReset->setToolTip(QStringLiteral("Connects but does not send initialisation string"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(noReset);
    layout->addLayout(buttons, 5, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &ComputerDialog::Ok);
    connect(noReset, &QPushButton::clicked, this, &ComputerDialog::NoReset);
    connect(this, &QDialog::finished, this, &ComputerDialog::OnFinished);

    // Opening: the board of the settings (an unknown code shows the first
    // button and stays as it is until a button is clicked).
    options_[BoardOptionIndex(program.settings.ComputerType)]->setChecked(true);
    chkNextTime_->setChecked(program.settings.OpeningDialogueOn());
    ShowConnection();
}

QString ComputerDialog::hubDevice(int port) const {
    return dialogs_.hub().connection().DeviceForPort(port);
}

void ComputerDialog::ShowConnection() {
    const Settings& s = dialogs_.program().settings;
    const int n = PortNumber(s.CommPort);
    // A port number outside the list leaves the selection as it was.
    if (n >= 0 && n <= kHighestPort) lstConnection_->setCurrentRow(n);
    lstConnection_->setToolTip(ConnectionListTooltip(s));
    const QString description =
        ConnectionDescription(s, DemonstrationBoardAddress(dialogs_.program().SettingsFilePath()));
    if (s.RemoteMode()) lblConnection_->setText(description);
}

void ComputerDialog::ChooseBoard(int i) {
    Program& program = dialogs_.program();
    // A click has already checked the button; this serves callers that choose a board from code.
    options_[i]->setChecked(true);
    const QString code = BoardCodes()[i];
    // Clicking the board already in use must not close the words viewer or reset the database
    // path. An unknown code in the settings differs from all four, so even a click on the button
    // shown at opening replaces it.
    if (program.settings.ComputerType != code) {
        program.settings.ComputerType = code;
        dialogs_.CloseWordsViewer();
        program.derived.DefaultDatabasePath =
            DefaultDatabasePathFor(program.derived.ProgramFolder, code);
        dialogs_.MainTitle();
    }
    dialogs_.UpdateDelayDialog();
    // The end address of the last compilation belongs to the board it was for.
    program.run.LastHere.clear();
}

// Prepares the display, lets it repaint, then connects. The dialog may be closed and destroyed
// while Yield processes events, so no member may be touched after it until self is checked.
void ComputerDialog::Ok() {
    lblInstructions_->hide();
    lblPleaseWait_->show();
    dialogs_.ShowReflashCommand(IsKel4810Ans(dialogs_.program().settings.ComputerType));
    const QPointer<ComputerDialog> self(this);
    dialogs_.program().Yield();
    if (!self) return;
    // Row 0 is the remote connection and -1 means nothing is selected; both need the remote
    // dialog, and this dialog stays open behind it.
    if (lstConnection_->currentRow() <= 0) {
        dialogs_.ShowRemoteDialog();
        return;
    }
    Connect(true);
}

void ComputerDialog::NoReset() {
    if (lstConnection_->currentRow() <= 0) {
        dialogs_.ShowRemoteDialog();
        return;
    }
    Connect(false);
}

// Opens the selected port, initialises the board if asked, and moves on to the wizard question or
// the terminal. These steps may destroy the dialog, so the code after them uses the local
// reference rather than dialogs_.
void ComputerDialog::Connect(bool initialise) {
    ConnectionDialogs& dialogs = dialogs_;  // outlives this dialog
    const QPointer<ComputerDialog> self(this);
    // Comes before InitialiseBoard, so that the string goes to the port just chosen. Row 3 selects
    // port 3, COM3.
    dialogs.hub().SelectPort(lstConnection_->currentRow());
    if (initialise) dialogs.hub().link().InitialiseBoard();
    dialogs.WizardOrTerminal();
    // Override cursors form a stack and each restore takes off one, hence the loop until none is
    // left.
    if (!initialise) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    // Closing emits finished, and OnFinished then saves the settings.
    if (self) close();
    dialogs.MainTitle();
}

// Runs however the dialog is closed, so a board clicked before closing without connecting is saved
// as well.
void ComputerDialog::OnFinished() {
    Program& program = dialogs_.program();
    program.settings.SetOpeningDialogue(chkNextTime_->isChecked());
    program.WriteSettings();
}

}  // namespace kel::gui
