/*
 * Edits the address and port of a remote board, held in the settings, and opens or closes the TCP
 * connection to it. Each field is checked when it loses the focus and again on connecting, and
 * nothing is saved until all five pass. Connecting writes the settings, selects port 0 through the
 * hub, closes the dialog and initialises the board if the connection stands. Each closing button
 * ends by handing control to WizardOrTerminal, so the dialog must be closed before that call.
 */
#include "gui/link/RemoteDialog.h"

#include "core/link/ConnectionChoices.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/ModelessDialog.h"
#include "gui/link/LinkHub.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace kel::gui {

namespace {
QPushButton* Button(const char* name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // QDialog would otherwise let Return in a field press one of these buttons; a connection is to
    // start only from the button itself.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

RemoteDialog::RemoteDialog(ConnectionDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    SetUpModelessDialog(this, QStringLiteral("frmRemote"), QStringLiteral("Remote KEL computer"));
    const Settings& s = dialogs_.program().settings;

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Remote connection details"), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Remote IP address"), this), 1, 0);
    auto* address = new QHBoxLayout;
    // The loop reads parts[0] to parts[3], so AddressParts has to return at least four entries
    // whatever the settings hold.
    const QStringList parts = AddressParts(s.RemoteAddress);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) address->addWidget(new QLabel(QStringLiteral("."), this));
        txtIP_[i] = new QLineEdit(parts[i], this);
        txtIP_[i]->setObjectName(QStringLiteral("txtIP_%1").arg(i));
        txtIP_[i]->setToolTip(
            QStringLiteral("Internet Protocol address of a KEL4810F somewhere on the Internet"));
        // Three characters still admit 999, beyond the 255 an IPv4 part can hold, so the range is
        // tested separately in AcceptField.
        txtIP_[i]->setMaxLength(3);
        txtIP_[i]->setMaximumWidth(
            txtIP_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        txtIP_[i]->installEventFilter(this);
        address->addWidget(txtIP_[i]);
    }
    address->addStretch();
    layout->addLayout(address, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Remote port number"), this), 2, 0);
    txtPort_ = new QLineEdit(s.RemotePort, this);
    txtPort_->setObjectName(QStringLiteral("txtPort"));
    txtPort_->setToolTip(
        QStringLiteral("Internet Protocol port number of a KEL4810F somewhere on the Internet"));
    txtPort_->setMaxLength(5);
    txtPort_->setMaximumWidth(txtPort_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                              12);
    txtPort_->installEventFilter(this);
    layout->addWidget(txtPort_, 2, 1, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    QPushButton* connectButton =
        Button("cmdConnect", QStringLiteral("Connect"),
               QStringLiteral("Open a TCP connection to the KEL4810F"), this);
    QPushButton* disconnectButton =
        Button("cmdDisconnect", QStringLiteral("Disconnect"),
               QStringLiteral("Close the TCP connection to the KEL4810F"), this);
    QPushButton* demoButton =
        Button("cmdDefault", QStringLiteral("Demonstration board"),
               QStringLiteral("Connect to a KEL4810F in KEL's development centre"), this);
    QPushButton* cancelButton = Button("cmdCancel", QStringLiteral("Cancel"),
                                       QStringLiteral("Ignore these settings"), this);
    for (QPushButton* b : {connectButton, disconnectButton, demoButton, cancelButton})
        buttons->addWidget(b);
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(connectButton, &QPushButton::clicked, this, &RemoteDialog::ConnectToBoard);
    connect(disconnectButton, &QPushButton::clicked, this, &RemoteDialog::Disconnect);
    connect(demoButton, &QPushButton::clicked, this, &RemoteDialog::FillDemonstrationBoard);
    connect(cancelButton, &QPushButton::clicked, this, &RemoteDialog::Cancel);

    // The connection's progress shows in this dialog's title while it is open.
    const QPointer<RemoteDialog> self(this);
    // The hub keeps this function after the dialog is gone. The guarded pointer is null by then
    // and the title is dropped; a dialog opened later puts its own function in place.
    dialogs_.hub().remoteTitle = [self](const QString& title) {
        if (self) self->setWindowTitle(title);
    };
}

RemoteDialog::~RemoteDialog() = default;

// Rewrites the field only when its value is accepted; a refused value stays as typed so that the
// user can correct it.
bool RemoteDialog::AcceptField(QLineEdit* field) {
    const std::optional<QString> formatted =
        field == txtPort_ ? FormatPortNumber(field->text()) : FormatAddressPart(field->text());
    if (!formatted) return false;
    field->setText(*formatted);
    return true;
}

// Watches the five fields without consuming their events. Both reactions wait for the next turn of
// the event loop, because changing the focus or selection inside a focus event would be undone by
// the handling still to come. The field is the timer's context, so a field deleted meanwhile
// cancels the call. The isVisible test skips the check when the focus is lost because the dialog
// is closing.
bool RemoteDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus, so the selection stays.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && isVisible() && !AcceptField(field)) {
        // An out-of-range value keeps the focus in its field.
        QTimer::singleShot(0, field, [field] {
            field->setFocus();
            field->selectAll();
        });
    }
    return QDialog::eventFilter(watched, event);
}

void RemoteDialog::ConnectToBoard() {
    Program& program = dialogs_.program();
    ConnectionDialogs& dialogs = dialogs_;  // outlives this dialog
    // A field out of range is not sent anywhere: it keeps the focus instead.
    for (QLineEdit* field : {txtIP_[0], txtIP_[1], txtIP_[2], txtIP_[3], txtPort_}) {
        // Stops at the first refused field, going from the first address part to the port, with
        // the settings still unchanged.
        if (!AcceptField(field)) {
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    QStringList parts;
    for (QLineEdit* field : txtIP_) parts << field->text();
    program.settings.RemotePort = txtPort_->text();
    program.settings.RemoteAddress = parts.join(QLatin1Char('.'));
    program.WriteSettings();
    // The dialog deletes itself on closing, and the user may close it while the port is being
    // selected. From here on only the local references are used, and close() is called only if the
    // dialog still exists.
    const QPointer<RemoteDialog> self(this);
    dialogs.hub().SelectPort(0);
    if (self) close();
    // Pending events get their turn before the connection state is read. Without a connection the
    // board is not initialised, but the wizard or terminal and the title still follow.
    program.Yield();
    if (dialogs.hub().connection().tcp().IsConnected()) {
        dialogs.hub().link().Pause(0.8);
        dialogs.hub().link().InitialiseBoard();
    }
    dialogs.WizardOrTerminal();
    dialogs.MainTitle();
}

// Closes the TCP client only when the settings are in remote mode; otherwise a serial connection
// is left alone and just the dialog goes. The title is recomputed last, after the state has
// changed.
void RemoteDialog::Disconnect() {
    ConnectionDialogs& dialogs = dialogs_;
    if (dialogs.program().settings.RemoteMode()) dialogs.hub().connection().tcp().CloseClient();
    close();
    dialogs.WizardOrTerminal();
    dialogs.MainTitle();
}

// Fills in the fields and nothing more: the values are checked, saved and used only when Connect
// is clicked.
void RemoteDialog::FillDemonstrationBoard() {
    const QStringList parts =
        AddressParts(DemonstrationBoardAddress(dialogs_.program().SettingsFilePath()));
    for (int i = 0; i < 4; ++i) txtIP_[i]->setText(parts[i]);
    txtPort_->setText(kDemonstrationPort);
}

void RemoteDialog::Cancel() {
    ConnectionDialogs& dialogs = dialogs_;
    close();
    dialogs.WizardOrTerminal();
}

}  // namespace kel::gui
