// The board and connection dialogs offscreen, inside a real main window.
#include "core/link/ConnectionChoices.h"
#include "core/link/DelayCalibration.h"
#include "gui/app/MainWindow.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "support/LinkTestSupport.h"
#include "support/MainWindowSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace kel::gui {
namespace {

// Both formatters return an optional. value_or turns a refusal into the word "refused", so one
// comparison covers accepted and refused texts alike, and a nullptr in the table stands for that
// word.
TEST(ConnectionChoices, AddressAndPortFieldsFormatOrRefuse) {
    struct Case {
        const char* text;
        const char* address;  // nullptr: refused
        const char* port;
    };
    // Each text goes through both functions because their limits differ: 256 is refused as an
    // address part but is a good port, and 65535 is the last port before 65536 is refused. Leading
    // zeros go (007 gives 7), a fraction is cut (12.4 gives 12), and an empty or non-numeric text
    // counts as 0 instead of being refused.
    for (const Case& c : {Case{"007", "7", "7"}, Case{"", "0", "0"}, Case{"255", "255", "255"},
                          Case{"256", nullptr, "256"}, Case{"-1", nullptr, nullptr},
                          Case{"65535", nullptr, "65535"}, Case{"65536", nullptr, nullptr},
                          Case{"12.4", "12", "12"}, Case{"x", "0", "0"}}) {
        const auto a = FormatAddressPart(QString::fromLatin1(c.text));
        const auto p = FormatPortNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(a.value_or(QStringLiteral("refused")),
                  c.address ? QString::fromLatin1(c.address) : QStringLiteral("refused"))
            << c.text;
        EXPECT_EQ(p.value_or(QStringLiteral("refused")),
                  c.port ? QString::fromLatin1(c.port) : QStringLiteral("refused"))
            << c.text;
    }
}

TEST(ConnectionChoices, TwentyDelayChoices) {
    const QStringList choices = DelayChoices();
    // The size is asserted first because last() must not be called on an empty list.
    ASSERT_EQ(choices.size(), 20);
    EXPECT_EQ(choices.mid(0, 6), (QStringList{"default", "0", "1", "2", "5", "10"}));
    EXPECT_EQ(choices.last(), QStringLiteral("500000"));
}

TEST(ConnectionChoices, BoardOptionsAndConnectionDescription) {
    EXPECT_EQ(BoardOptionIndex(QStringLiteral("4810Fig")), 1);
    EXPECT_EQ(BoardOptionIndex(QStringLiteral("7731Fig")), 2);
    EXPECT_EQ(BoardOptionIndex(QStringLiteral("Terminal")), 3);
    // An unknown code gives 0, the index of the first option, so a result of 0 does not tell that
    // the code was recognised.
    EXPECT_EQ(BoardOptionIndex(QStringLiteral("9999XYZ")), 0);
    Settings s;
    // COM0 selects the network connection: with it the description is built from the address and
    // port, and the tooltip speaks of those alone.
    s.CommPort = QStringLiteral("COM0");
    s.RemoteAddress = QStringLiteral("10.1.2.3");
    s.RemotePort = QStringLiteral("4001");
    EXPECT_EQ(ConnectionDescription(s, kDefaultDemonstrationAddress),
              QStringLiteral("Using IP address 10.1.2.3 port 4001"));
    EXPECT_EQ(ConnectionListTooltip(s),
              QStringLiteral("Click here to change IP address and/or port number"));
    // With the demonstration address and port 4000 the plain "Using IP address" text gives way to
    // a fixed sentence.
    s.RemoteAddress = kDefaultDemonstrationAddress;
    s.RemotePort = QStringLiteral("4000");
    EXPECT_EQ(ConnectionDescription(s, kDefaultDemonstrationAddress), kDemonstrationSentence);
    // Nothing but the port changes here; the stored address stays, and the tooltip still turns to
    // the wording that also offers scrolling.
    s.CommPort = QStringLiteral("COM2");
    EXPECT_EQ(ConnectionListTooltip(s),
              QStringLiteral("Scroll to change connection, click to set IP address and/or port "
                             "number"));
}

// Runs the deferred deletions of closed windows.
void RunDeferredDeletes() {
    // deleteLater() only posts an event, and processEvents() does not reliably deliver it at the
    // same loop level. The null receiver stands for every object with such an event waiting. Call
    // this before checking that the pointer to a closed dialog has become null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test gets its own main window and reaches the settings, hub and dialogs through it. The
// prompter is declared before the window, so it is destroyed after it and is still there while the
// window closes.
struct DialogFixture : ::testing::Test {
    test::RecordingPrompter prompter;
    std::unique_ptr<MainWindow> window;
    DialogFixture() {
        // The settings are changed after the window has been built, so they reach the dialogs and
        // connections a test opens later, not the start of the window itself.
        window = test::ShownMainWindow(prompter, test::TestHome());
        Program& p = window->program();
        // Kept small because tests here wait for a board that stays silent.
        p.settings.Timeout = QStringLiteral("100");
        // A port that exists nowhere: a board that never answers.
        p.settings.CommPort = QStringLiteral("COM2");
    }
    Program& program() { return window->program(); }
    // Dereferenced without a check, so the window must already have its hub.
    LinkHub& hub() { return *window->linkHub(); }
    ConnectionDialogs& dialogs() { return hub().dialogs(); }
    // The remote dialog filled in with the loopback board's address and ports.
    RemoteDialog* RemoteDialogFor(test::LoopbackBoard& board) {
        // The board must be listening before this helper is called, since a server has no port
        // number to give until then. The heartbeat port has no field in the dialog and is
        // therefore set directly on the connection.
        hub().connection().tcp().SetHeartbeatPort(board.heartbeat.serverPort());
        RemoteDialog* d = dialogs().ShowRemoteDialog();
        // One part of the address goes into each of the four fields: 127, 0, 0, 1.
        for (int i = 0; i < 4; ++i)
            d->addressField(i)->setText(QStringLiteral("127.0.0.1").split('.')[i]);
        d->portField()->setText(QString::number(board.server.serverPort()));
        // The dialog is filled in but not connected; the caller does that with ConnectToBoard().
        return d;
    }
};

TEST_F(DialogFixture, UnknownBoardCodeShowsTheFirstOptionAndStaysUntilClicked) {
    program().settings.ComputerType = QStringLiteral("9999XYZ");
    ComputerDialog* d = dialogs().ShowComputerDialog();
    EXPECT_EQ(d->objectName(), QStringLiteral("frmComputer"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Computer board"));
    EXPECT_TRUE(d->option(0)->isChecked());
    EXPECT_EQ(d->option(0)->text(), QStringLiteral("KEL4810 ANS Forth"));
    EXPECT_EQ(d->option(3)->toolTip(),
              QStringLiteral("Select if you are not connecting to a KEL computer"));
    // The remote entry plus twenty serial ports. As the remote entry takes row 0, a row number
    // equals its port number, so the fixture's COM2 is row 2.
    EXPECT_EQ(d->connectionList()->count(), 21);
    EXPECT_EQ(d->connectionList()->currentRow(), 2);
    // Showing the first option as checked is display only: the unknown code stays in the settings
    // until an option is clicked.
    EXPECT_EQ(program().settings.ComputerType, QStringLiteral("9999XYZ"));
    // A value is planted here so that the click below can be seen to empty it; a HERE remembered
    // from one board type is not kept for the next.
    program().run.LastHere = QStringLiteral("1234");
    QTest::mouseClick(d->option(2), Qt::LeftButton);
    EXPECT_EQ(program().settings.ComputerType, QStringLiteral("7731Fig"));
    EXPECT_TRUE(program().run.LastHere.isEmpty());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("7731")))
        << window->windowTitle().toStdString();
}

// What each dialog shows: its caption, and for each named control its text
// and tooltip; unnamed labels are found by their text.
TEST_F(DialogFixture, EveryDialogShowsItsCaptionsTextsAndTooltips) {
    // The delay dialog's label depends on the board type, and the table below expects it to read
    // KEL4810.
    program().settings.ComputerType = QStringLiteral("4810ANS");
    // The initialisers run in order, so all four dialogs are open together from here on. The table
    // of controls refers to them by position, so a new row in the middle would shift those
    // indexes.
    const struct {
        QWidget* dialog;
        const char* name;
        const char* caption;
    } dialogsShown[] = {
        {dialogs().ShowComputerDialog(), "frmComputer", "Computer board"},
        {dialogs().ShowRemoteDialog(), "frmRemote", "Remote KEL computer"},
        {dialogs().ShowDelayDialog(), "frmDelay", "Intercharacter delay"},
        {dialogs().ShowWizardRequest(), "frmWizardRequest", "Wizard request"},
    };
    for (const auto& d : dialogsShown) {
        EXPECT_EQ(d.dialog->objectName(), QString::fromLatin1(d.name));
        EXPECT_EQ(d.dialog->windowTitle(), QString::fromLatin1(d.caption)) << d.name;
        // The cast is unchecked and holds because each pointer in the table comes from a dialog; a
        // plain widget must not be added there.
        EXPECT_FALSE(static_cast<QDialog*>(d.dialog)->isModal()) << d.name;
    }
    // QWidget has no text() of its own, so labels and buttons are tried in turn. Anything else
    // gives an empty string, which is why the rows for line edits such as txtIP_0 leave their text
    // unchecked.
    const auto textOf = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
        return QString();
    };
    const struct {
        int dialog;        // index into dialogsShown
        const char* name;  // objectName; empty: a label found by its text
        const char* text;  // nullptr: not checked
        const char* tip;   // nullptr: not checked
    } controls[] = {
        {0, "optComputer_0", "KEL4810 ANS Forth", "Select the KEL computer you will be using"},
        {0, "optComputer_1", "KEL4810 Fig-Forth (obs.)",
         "Select the KEL computer you will be using"},
        {0, "optComputer_2", "KEL7731 Fig-Forth", "Select the KEL computer you will be using"},
        {0, "optComputer_3", "Terminal emulator",
         "Select if you are not connecting to a KEL computer"},
        {0, "lblNextTime", "Keep this opening dialogue?", nullptr},
        {0, "cmdOK", "OK", "Makes connection and sends initialisation string"},
        {0, "cmdCancel", "No reset", "Connects but does not send initialisation string"},
        {0, "lblInstructions", "Select KEL computer type", nullptr},
        {0, "lblPleaseWait", "Please wait ...", nullptr},
        {0, "", "Computer type", nullptr},
        {1, "txtIP_0", nullptr,
         "Internet Protocol address of a KEL4810F somewhere on the Internet"},
        {1, "txtIP_3", nullptr,
         "Internet Protocol address of a KEL4810F somewhere on the Internet"},
        {1, "txtPort", nullptr,
         "Internet Protocol port number of a KEL4810F somewhere on the Internet"},
        {1, "cmdConnect", "Connect", "Open a TCP connection to the KEL4810F"},
        {1, "cmdDisconnect", "Disconnect", "Close the TCP connection to the KEL4810F"},
        {1, "cmdDefault", nullptr, "Connect to a KEL4810F in KEL's development centre"},
        {1, "cmdCancel", "Cancel", "Ignore these settings"},
        {1, "", "Remote IP address", nullptr},
        {1, "", "Remote port number", nullptr},
        {1, "", "Remote connection details", nullptr},
        {1, "", ".", nullptr},
        {2, "LblComputer", "KEL4810", nullptr},
        {2, "", "Intercharacter delay", nullptr},
        {2, "cmdOK", "OK", nullptr},
        {2, "cmdCancel", "Cancel", nullptr},
        {3, "", "Do you want to start with the Harvest Wizard?", nullptr},
        {3, "", "(It is also available from the editor's File menu)", nullptr},
        {3, "cmdYes", "Yes", "Run a Wizard that will write a datalogger program"},
        {3, "cmdNo", "No", "Ignore the Harvest Wizard"},
        {3, "chkNextTime", "Keep this question?", "Uncheck to avoid this screen in future"},
    };
    for (const auto& c : controls) {
        QWidget* dialog = dialogsShown[c.dialog].dialog;
        // A row with an empty name must have a text: it is used here to describe the row and below
        // to find the label.
        const std::string where =
            std::string(dialogsShown[c.dialog].name) + " " + (*c.name ? c.name : c.text);
        QWidget* w = nullptr;
        if (*c.name) {
            w = dialog->findChild<QWidget*>(QString::fromLatin1(c.name));
        } else {
            // If several labels share the text, as the dots between address fields may, the last
            // one found is taken; any of them serves.
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text() == QString::fromLatin1(c.text)) w = label;
        }
        // Stops the test before a control that was not found is dereferenced below.
        ASSERT_NE(w, nullptr) << where;
        if (c.text) {
            EXPECT_EQ(textOf(w), QString::fromLatin1(c.text)) << where;
        }
        if (c.tip) {
            EXPECT_EQ(w->toolTip(), QString::fromLatin1(c.tip)) << where;
        }
    }
    // The connection list: the remote first, then the twenty ports.
    QListWidget* list = dialogsShown[0].dialog->findChild<QListWidget*>("lstConnection");
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    QStringList expected{"Remote IP"};
    for (int n = 1; n <= 20; ++n) expected << QStringLiteral("COM%1").arg(n);
    // The order matters as much as the names, because other tests pick a port by its row.
    EXPECT_EQ(items, expected);
    EXPECT_NE(dialogsShown[0].dialog->findChild<QCheckBox*>("chkNextTime"), nullptr);
    EXPECT_NE(dialogsShown[2].dialog->findChild<QComboBox*>("CmbDelay"), nullptr);
}

TEST_F(DialogFixture, EveryDialogIsCentredOverTheMainWindow) {
    window->setGeometry(100, 80, 900, 600);
    const QPoint centre = window->frameGeometry().center();
    // The dialogs are placed while the main window already has its new geometry, so the order of
    // these steps matters.
    const QList<QWidget*> shown{dialogs().ShowComputerDialog(), dialogs().ShowRemoteDialog(),
                                dialogs().ShowDelayDialog(), dialogs().ShowWizardRequest()};
    for (QWidget* d : shown) {
        const QPoint c = d->geometry().center();
        // manhattanLength() adds the horizontal and vertical offsets, so 2 and 2 pass while 3 and
        // 2 fail. The margin leaves room for rounding when a width or height is halved.
        EXPECT_LE((c - centre).manhattanLength(), 4) << d->objectName().toStdString();
    }
}

TEST_F(DialogFixture, RemoteIpAndOkOpensTheRemoteDialogAndLeavesTheConnectionAlone) {
    hub().EnsureTerminal();
    const int checked = hub().connection().CheckedPort();
    // The starting port has to be a known one, or finding it unchanged at the end would show
    // little.
    ASSERT_EQ(checked, 2);
    ComputerDialog* d = dialogs().ShowComputerDialog();
    // Row 0 is the remote entry, which has no serial port to open.
    d->connectionList()->setCurrentRow(0);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    ASSERT_NE(dialogs().remoteDialog(), nullptr);
    EXPECT_TRUE(dialogs().remoteDialog()->isVisible());
    EXPECT_EQ(hub().connection().CheckedPort(), checked);
    EXPECT_EQ(program().settings.CommPort, QStringLiteral("COM2"));
    // No box means that OK did not try to initialise the silent COM2, as it does when a serial
    // port is chosen.
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join("|").toStdString();
}

TEST_F(DialogFixture, ClosingTheComputerDialogStoresTheOpeningDialogueChoice) {
    program().settings.OpeningDialogue = QStringLiteral("ON");
    QPointer<ComputerDialog> d = dialogs().ShowComputerDialog();
    auto* keep = d->findChild<QCheckBox*>(QStringLiteral("chkNextTime"));
    EXPECT_TRUE(keep->isChecked());
    keep->setChecked(false);
    d->close();
    EXPECT_EQ(program().settings.OpeningDialogue, QStringLiteral("OFF"));
    // Read back from disk, so the choice must have been saved, not just set in memory, by the time
    // close() returns.
    const QByteArray ini = test::ReadFileBytes(program().SettingsFilePath());
    EXPECT_TRUE(ini.contains("OFF")) << ini.constData();
}

TEST_F(DialogFixture, NoResetConnectsWithoutInitialising) {
    // Starting from the network setting makes the change to COM5 below visible in both the
    // settings and the checked port.
    program().settings.CommPort = QStringLiteral("COM0");
    ComputerDialog* d = dialogs().ShowComputerDialog();
    d->connectionList()->setCurrentRow(5);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_EQ(program().settings.CommPort, QStringLiteral("COM5"));
    EXPECT_EQ(hub().connection().CheckedPort(), 5);
    EXPECT_TRUE(prompter.boxes.isEmpty());  // no initialisation, so no report from the silent port
}

TEST_F(DialogFixture, OkConnectsAndInitialisesASilentBoardWithTheReport) {
    // The dialog may be deleted once it closes. QPointer then becomes null instead of dangling, so
    // the last check can accept either a deleted dialog or a hidden one.
    QPointer<ComputerDialog> d = dialogs().ShowComputerDialog();
    d->connectionList()->setCurrentRow(3);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_EQ(program().settings.CommPort, QStringLiteral("COM3"));
    // Exactly one box, asserted before it is indexed.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("KEL4810 NOT RESPONDING.")));
    EXPECT_TRUE(d.isNull() || !d->isVisible());  // closed
}

TEST_F(DialogFixture, AddressFieldsFormatAndOutOfRangeKeepsTheFocus) {
    program().settings.RemoteAddress = QStringLiteral("1.2.3.4");
    RemoteDialog* d = dialogs().ShowRemoteDialog();
    // hasFocus() is true only in an active window, so the focus checks below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->addressField(3)->text(), QStringLiteral("4"));
    QLineEdit* first = d->addressField(0);
    QLineEdit* second = d->addressField(1);

    first->setFocus();
    // setText() alone leaves 007 as it is; the field is formatted when the focus leaves it.
    first->setText(QStringLiteral("007"));
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->text(), QStringLiteral("7"));
    EXPECT_TRUE(second->hasFocus());

    second->setText(QStringLiteral("256"));
    d->addressField(2)->setFocus();
    // Lets queued focus changes run before the result is checked.
    QApplication::processEvents();
    // 256 is over the limit of an address part, so the focus comes back and the text is left for
    // the user to correct.
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->text(), QStringLiteral("256"));

    // An empty field does not hold the focus: it becomes 0 and lets the user move on.
    second->setText(QString());
    d->addressField(2)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(second->text(), QStringLiteral("0"));
    EXPECT_TRUE(d->addressField(2)->hasFocus());

    d->portField()->setFocus();
    // Over 65535, the highest port, so this field keeps the focus in the same way.
    d->portField()->setText(QStringLiteral("70000"));
    first->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d->portField()->hasFocus());
}

TEST_F(DialogFixture, ConnectRefusesWhileAFieldIsOutOfRange) {
    program().settings.RemoteAddress = QStringLiteral("127.0.0.1");
    RemoteDialog* d = dialogs().ShowRemoteDialog();
    // The text is set without moving the focus, so the check made on leaving a field has not run
    // and ConnectToBoard() has to find the bad value itself.
    d->addressField(2)->setText(QStringLiteral("300"));
    d->ConnectToBoard();
    // A connection would have changed this to COM0.
    EXPECT_EQ(program().settings.CommPort, QStringLiteral("COM2"));
    EXPECT_EQ(program().settings.RemoteAddress, QStringLiteral("127.0.0.1"));
    EXPECT_NE(dialogs().remoteDialog(), nullptr);
}

TEST_F(DialogFixture, DemonstrationButtonFillsTheSimulatedBoardAndStoresNothing) {
    // Differs from the demonstration values, so that a button that stored them would be noticed.
    program().settings.RemoteAddress = QStringLiteral("10.9.8.7");
    program().settings.RemotePort = QStringLiteral("23");
    RemoteDialog* d = dialogs().ShowRemoteDialog();
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdDefault")), Qt::LeftButton);
    QStringList parts;
    for (int i = 0; i < 4; ++i) parts << d->addressField(i)->text();
    EXPECT_EQ(parts.join('.'), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d->portField()->text(), QStringLiteral("4000"));
    // The button fills the fields only; the address is stored when the user connects.
    EXPECT_EQ(program().settings.RemoteAddress, QStringLiteral("10.9.8.7"));
}

TEST_F(DialogFixture, DefaultDelayRecalibratesBothDelays) {
    // Two different values, so the box shows which setting it reads: 77 is the one for the
    // KEL4810.
    program().settings.Delay4810 = QStringLiteral("77");
    program().settings.Delay7731 = QStringLiteral("88");
    // Every million rounds "take" 20.82 ms: the calibration loop takes 1 s.
    hub().link().pacingClock.now = [n = qint64(0)]() mutable { return n += 10410160; };
    hub().link().pacingClock.sleep = [](qint64) {};
    DelayDialog* d = dialogs().ShowDelayDialog();
    EXPECT_EQ(d->delayBox()->count(), 20);
    EXPECT_EQ(d->delayBox()->currentText(), QStringLiteral("77"));
    // The spaces around the word are deliberate: it must still be recognised.
    d->delayBox()->setEditText(QStringLiteral(" default "));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // 1000 ms is the 1 s that the faked clock yields. Both delays are replaced, although the
    // dialog shows just one of them.
    const CalibratedDelays expected = DelaysForCalibrationTime(1000);
    EXPECT_EQ(program().settings.Delay4810, QString::number(expected.delay4810));
    EXPECT_EQ(program().settings.Delay7731, QString::number(expected.delay7731));
    // The closed dialog is deleted by a posted event; until that runs, the pointer checked next
    // may not be null.
    RunDeferredDeletes();
    EXPECT_EQ(dialogs().delayDialog(), nullptr);
}

TEST_F(DialogFixture, TypedDelayIsStoredForTheFamilyAsTyped) {
    program().settings.ComputerType = QStringLiteral("7731Fig");
    DelayDialog* d = dialogs().ShowDelayDialog();
    d->delayBox()->setEditText(QStringLiteral("fast"));
    d->Ok();
    // The text is not checked to be a number, and it goes to the setting of the selected board
    // family; the other family's delay keeps its 0.
    EXPECT_EQ(program().settings.Delay7731, QStringLiteral("fast"));
    EXPECT_EQ(program().settings.Delay4810, QStringLiteral("0"));
}

TEST_F(DialogFixture, BoardChangeWhileTheDelayDialogIsOpenSwitchesItAtOnce) {
    program().settings.ComputerType = QStringLiteral("4810ANS");
    program().settings.Delay4810 = QStringLiteral("322");
    program().settings.Delay7731 = QStringLiteral("3816");
    DelayDialog* delay = dialogs().ShowDelayDialog();
    EXPECT_EQ(delay->computerLabel()->text(), QStringLiteral("KEL4810"));
    EXPECT_EQ(delay->delayBox()->currentText(), QStringLiteral("322"));
    ComputerDialog* computer = dialogs().ShowComputerDialog();
    // The delay dialog is already open and is not shown again, so the click itself must bring it
    // the new label and the other family's delay, 3816 in place of 322.
    QTest::mouseClick(computer->option(2), Qt::LeftButton);
    EXPECT_EQ(delay->computerLabel()->text(), QStringLiteral("KEL7731"));
    EXPECT_EQ(delay->delayBox()->currentText(), QStringLiteral("3816"));
}

TEST_F(DialogFixture, EnterInTheDelayBoxClosesWithoutStoring) {
    program().settings.Delay4810 = QStringLiteral("5");
    DelayDialog* d = dialogs().ShowDelayDialog();
    d->delayBox()->setEditText(QStringLiteral("500"));
    // The key goes to the line edit inside the combo box, where a user's typing arrives. Unlike
    // the OK button, Enter drops the typed 500 and leaves the stored 5.
    QTest::keyClick(d->delayBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(program().settings.Delay4810, QStringLiteral("5"));
    RunDeferredDeletes();
    EXPECT_EQ(dialogs().delayDialog(), nullptr);
}

TEST_F(DialogFixture, WizardQuestionOnWithTheWizardMissingFocusesTheTerminal) {
    program().settings.WizardQuestion = QStringLiteral("ON");
    program().settings.ComputerType = QStringLiteral("4810ANS");
    // With no file at this path the question is skipped even though it is switched on, and the
    // terminal gets the focus instead.
    program().derived.HarvestWizardPath = test::TestHome() + QStringLiteral("missing/wizard.exe");
    dialogs().WizardOrTerminal();
    EXPECT_EQ(dialogs().wizardRequest(), nullptr);
    ASSERT_NE(hub().Terminal(), nullptr);
    // focusWidget() names the widget that has the focus within its window, even if that window is
    // not active, so no wait for activation is needed.
    EXPECT_EQ(hub().Terminal()->window()->focusWidget(), hub().Terminal());
}

TEST_F(DialogFixture, WizardQuestionWhenTheWizardExistsAndItsClosingRule) {
    const QString wizard = test::TestHome() + QStringLiteral("harvest wizard/harvestwizard.exe");
    // One byte will do: the file has to exist, but it is never run.
    ASSERT_TRUE(test::WriteFileBytes(wizard, "x"));
    program().derived.HarvestWizardPath = wizard;
    program().settings.WizardQuestion = QStringLiteral("ON");
    int started = 0;
    // The hook takes the place of starting a program and counts the calls. It must be set before
    // Yes is clicked.
    dialogs().hooks().startHarvestWizard = [&] { ++started; };
    dialogs().WizardOrTerminal();
    WizardRequestDialog* w = dialogs().wizardRequest();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->keepQuestion()->isChecked());
    // Unchecked before Yes is clicked, to show that the choice is stored when the dialog closes
    // even if the wizard is accepted.
    w->keepQuestion()->setChecked(false);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdYes")), Qt::LeftButton);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(program().settings.WizardQuestion, QStringLiteral("OFF"));
    EXPECT_NE(hub().Terminal(), nullptr);
}

TEST_F(DialogFixture, ConnectAndDisconnectAgainstALoopbackBoard) {
    test::LoopbackBoard board;
    // Without answers from the board the initialisation would end in a report that it is not
    // responding.
    board.answerLines = true;
    ASSERT_TRUE(board.Listen());
    RemoteDialog* d = RemoteDialogFor(board);
    QStringList titles;
    // A copy of the hook, not a reference: the replacement below calls it, so the titles are
    // recorded and still reach the dialog.
    const auto shown = hub().remoteTitle;
    hub().remoteTitle = [&](const QString& t) {
        titles << t;
        shown(t);
    };
    // Returns after the connection and initialisation are through, so the results can be checked
    // at once without waiting.
    d->ConnectToBoard();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_TRUE(titles.first().startsWith(QStringLiteral("Trying to connect . ")));
    EXPECT_EQ(titles.last(), QStringLiteral("Remote KEL computer - connected"));
    EXPECT_EQ(program().settings.CommPort, QStringLiteral("COM0"));
    EXPECT_EQ(program().settings.RemoteAddress, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(board.received.contains("DECIMAL")) << board.received.constData();
    // The initialisation ends with this line, so nothing may be sent to the board after it.
    EXPECT_TRUE(board.received.endsWith("W! START\r"));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - connected")))
        << window->windowTitle().toStdString();
    ASSERT_EQ(prompter.boxes.size(), 1) << prompter.texts().join("|").toStdString();
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("Connected to IP address")));

    // The dialog is asked for again because the first one need not have stayed open after
    // connecting.
    RemoteDialog* again = dialogs().ShowRemoteDialog();
    QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("cmdDisconnect")),
                      Qt::LeftButton);
    EXPECT_FALSE(hub().connection().tcp().IsConnected());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - no connection")))
        << window->windowTitle().toStdString();
}

TEST_F(DialogFixture, TheTitleSaysNoConnectionOnceTheBoardOnTheNetworkGoesAway) {
    test::LoopbackBoard board;
    board.answerLines = true;
    ASSERT_TRUE(board.Listen());
    RemoteDialogFor(board)->ConnectToBoard();
    ASSERT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - connected")))
        << window->windowTitle().toStdString();
    // The peer is the board's end of the connection; it must exist before it can be closed.
    ASSERT_NE(board.peer(), nullptr);

    // No command of the program runs: the closed socket alone tells the title.
    board.peer()->close();
    // qWaitFor() keeps the event loop running, which the socket needs to notice that the other end
    // has closed. It returns as soon as the condition holds; 30 seconds is just the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hub().connection().tcp().IsConnected(); }, 30000));
    // Checked without a further wait, so the title has to change along with the connection state.
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - no connection")))
        << window->windowTitle().toStdString();
}

}  // namespace
}  // namespace kel::gui
