#include "gui/compiler/ReportWindow.h"

#include "gui/common/RepaintPacer.h"
#include "gui/common/SettingsColour.h"
#include "gui/common/WidgetColours.h"

#include "core/base/Program.h"
#include "core/compiler/CompileReport.h"
#include "gui/common/DisplayFont.h"
#include "gui/editor/EditorWindow.h"

#include <QAction>
#include <QColorDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kel::gui {

namespace {

const QString kCaption = QStringLiteral("Compilation report");

}  // namespace

ReportWindow::ReportWindow(Program& program, CompileReport& report, QMdiArea* mdiArea)
    : program_(program), report_(report), mdi_(mdiArea) {
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    captionPacer_ = new RepaintPacer(this, 100);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(body);
    layout->addWidget(menuBar_);
    list_ = new QListWidget(body);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setFont(FixedPitchFont(program_.settings));
    list_->installEventFilter(this);
    // The width rule makes room for the longest line; a horizontal bar
    // would only cover the last row.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    // The window is sized to whole rows: the menu bar keeps its height and
    // the list takes the rest, however few rows that is.
    menuBar_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    list_->setMinimumHeight(1);
    layout->addWidget(list_);
    setWidget(body);
    BuildMenus();

    chooseColour = [this](const QString& title, const QColor& initial) {
        return QColorDialog::getColor(initial, this, title);
    };

    for (const QString& line : report_.Lines()) list_->addItem(line);
    connect(&report_, &CompileReport::lineAdded, this, &ReportWindow::AddReportLine);
    connect(&report_, &CompileReport::reportReset, this, &ReportWindow::ResetReport);

    if (mdi_) {
        mdi_->addSubWindow(this);
        // The report sits at the top right, where the editor windows (80
        // columns wide) reach: it goes back above whichever editor becomes
        // active, so its lines are never hidden under the one being edited.
        // Another window made active (the help, the words) comes to the
        // front whole: the report would hide its title and its text.
        // Raising leaves the focus where it is; it waits for the activation
        // to finish, which raises the active window last.
        connect(
            mdi_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* active) {
                if (qobject_cast<EditorWindow*>(active) && isVisible()) raise();
            },
            Qt::QueuedConnection);
    }
    ApplyColours();
}

void ReportWindow::BuildMenus() {
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // The object name doubles as the key in actions_, through which action() and SetCommand find
    // the item, so names must be unique across all the menus.
    auto addItems = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            if (item.shortcut) {
                action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
                // The shortcut works only while the focus is in this window, so the same keys stay
                // free for other windows.
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            }
            action->setEnabled(false);
            actions_.insert(action->objectName(), action);
        }
    };
    QMenu* print = menuBar_->addMenu(QStringLiteral("&Print"));
    addItems(print, {{"mnuPPrint", "&Print compilation report", "Ctrl+P"},
                     {"mnuPTranscript", "Show &transcript", nullptr},
                     {"mnuPShell", "&DOS window", "Ctrl+D"},
                     {"mnuPExit", "E&xit", "Ctrl+X"}});
    QMenu* options = menuBar_->addMenu(QStringLiteral("&Options"));
    QMenu* colours = options->addMenu(QStringLiteral("Report &Colors"));
    addItems(colours,
             {{"staOCBackground", "&Background", nullptr}, {"staOCText", "&Text", nullptr}});
    QMenu* compile = menuBar_->addMenu(QStringLiteral("&Compile"));
    addItems(compile, {{"mnuRResume", "&Resume", nullptr}});
    QMenu* window = menuBar_->addMenu(QStringLiteral("&Window"));
    addItems(window, {{"mnuWCascade", "&Cascade source", "Ctrl+Y"},
                      {"mnuWArrangeIcons", "&Arrange icons", nullptr}});
    // A widget-bound shortcut listens on the widgets that own the action. Adding the actions to
    // the window itself makes the keys work from the list, not just from the menu.
    for (QAction* action : actions_) addAction(action);

    SetCommand(QStringLiteral("staOCBackground"), [this] { ChooseReportColour(true); });
    SetCommand(QStringLiteral("staOCText"), [this] { ChooseReportColour(false); });
    // Closes the top-level window around the area through its normal close event, so that window
    // can still refuse. Without an area the item does nothing.
    SetCommand(QStringLiteral("mnuPExit"), [this] {
        if (QWidget* top = mdi_ ? mdi_->window() : nullptr) top->close();
    });
}

// An unknown name is ignored. Earlier connections to this window are dropped first, so a second
// call replaces the command instead of running both. The command is invoked untested and must
// therefore not be empty.
void ReportWindow::SetCommand(const QString& objectName, std::function<void()> command) {
    QAction* item = action(objectName);
    if (!item) return;
    item->disconnect(this);
    connect(item, &QAction::triggered, this, [command = std::move(command)] { command(); });
    item->setEnabled(true);
}

// An inch is 1440 twips: at 96 dpi, 1440 twips give 96 pixels, or 15 twips to a pixel. X and Y are
// kept apart because the two resolutions may differ.
double ReportWindow::TwipsToPixelsX(double twips) const {
    return twips * logicalDpiX() / 1440.0;
}
double ReportWindow::TwipsToPixelsY(double twips) const {
    return twips * logicalDpiY() / 1440.0;
}
double ReportWindow::PixelsToTwipsX(double pixels) const {
    return pixels * 1440.0 / logicalDpiX();
}
double ReportWindow::PixelsToTwipsY(double pixels) const {
    return pixels * 1440.0 / logicalDpiY();
}

// A sub-window's geometry is relative to the area's viewport and includes the title bar and border
// it draws itself.
ReportRect ReportWindow::CurrentRectTwips() const {
    const QRect g = geometry();
    return {PixelsToTwipsX(g.x()), PixelsToTwipsY(g.y()), PixelsToTwipsX(g.width()),
            PixelsToTwipsY(g.height())};
}

int ReportWindow::ChromeHeight() const {
    // The sub-window's frame and title bar are its contents margins.
    const QMargins frame = contentsMargins();
    return frame.top() + frame.bottom() + menuBar_->sizeHint().height() + 2 * list_->frameWidth();
}

// An empty list has no row to measure, so the font height stands in until the first line arrives.
// The spacing counts twice, above and below the row.
int ReportWindow::RowHeight() const {
    const int row = list_->count() > 0 ? list_->sizeHintForRow(0) : -1;
    return (row > 0 ? row : list_->fontMetrics().height()) + 2 * list_->spacing();
}

// The menu may need more width than the rule gives, and the extra then goes to the left. With a
// left of 600, a rule width of 200 and a menu needing 260, the window gets width 260 and left 540,
// and its right edge stays at 800.
void ReportWindow::PlaceForLines(const ReportRect& rect, int lines) {
    const QWidget* client = mdi_ ? mdi_->viewport() : nullptr;
    const QMargins frame = contentsMargins();
    // The menu bar folds into a chevron when the window is narrower than it.
    const int ruleWidth = qRound(TwipsToPixelsX(rect.width));
    const int width =
        std::max(ruleWidth, menuBar_->sizeHint().width() + frame.left() + frame.right());
    const int height =
        ReportHeightPixels(lines, RowHeight(), ChromeHeight(), client ? client->height() : 0);
    // A window widened for its menu keeps the right edge the rule gives.
    const int left = qRound(TwipsToPixelsX(rect.left)) + ruleWidth - width;
    // A report window the user closed comes back with the next report.
    if (!isVisible()) show();
    // Must come before setGeometry, since going back to normal restores the window's earlier
    // geometry.
    if (isMaximized() || isMinimized()) showNormal();
    setGeometry(left, qRound(TwipsToPixelsY(rect.top)), width, height);
}

// The list is emptied before placing, so the height is worked out for no rows. Setting the bare
// caption also removes any progress text.
void ReportWindow::ResetReport() {
    const double clientWidth = mdi_ ? PixelsToTwipsX(mdi_->viewport()->width()) : 0;
    list_->clear();
    PlaceForLines(ResetReportRect(clientWidth), 0);
    setWindowTitle(kCaption);
}

void ReportWindow::ShowLineProgress(const QString& text) {
    // A new caption at every line of a compilation: the window is painted
    // for it at most ten times a second.
    captionPacer_->BeforeChange();
    setWindowTitle(text.isEmpty() ? kCaption : kCaption + QStringLiteral(" - ") + text);
}

// The line is measured in the list's own font, and the new rect is worked out from where the
// window stands now. The item is added before PlaceForLines so that the row count includes it and
// RowHeight has a real row to measure. Scrolling comes last, when the list has its final size.
void ReportWindow::AddReportLine(const QString& text) {
    const QString line = text.trimmed();
    const QWidget* client = mdi_ ? mdi_->viewport() : nullptr;
    const double clientWidth = client ? PixelsToTwipsX(client->width()) : 0;
    const double clientHeight = client ? PixelsToTwipsY(client->height()) : 0;
    const double textWidth = PixelsToTwipsX(list_->fontMetrics().horizontalAdvance(line));
    const ReportRect rect = AddReportLineRect(CurrentRectTwips(), clientWidth, clientHeight,
                                              textWidth, scrollbarAllowance_);
    list_->addItem(line);
    PlaceForLines(rect, list_->count());
    list_->setCurrentRow(list_->count() - 1);
    list_->scrollToItem(list_->currentItem());
    if (beepUnlessQuiet) beepUnlessQuiet();
}

void ReportWindow::ApplyColours() {
    const QColor background = ColourOf(program_.settings.ReportBackground);
    const QColor text = ColourOf(program_.settings.ReportForeground);
    PaintInColours(this, background, text);
    PaintInColours(list_, background, text);
}

void ReportWindow::ChooseReportColour(bool background) {
    const QString title = background ? QStringLiteral("Report background color")
                                     : QStringLiteral("Report foreground color");
    const QColor initial = list_->palette().color(background ? QPalette::Base : QPalette::Text);
    // An unset hook yields an invalid colour and so counts as cancelled. Settings are touched,
    // applied and written only after the check that follows.
    const QColor chosen = chooseColour ? chooseColour(title, initial) : QColor();
    if (!chosen.isValid()) return;
    (background ? program_.settings.ReportBackground : program_.settings.ReportForeground) =
        TripleOf(chosen);
    ApplyColours();
    program_.WriteSettings();
}

// The three keys are swallowed even when their hook is unset, so Tab does not move the focus
// within this window. Everything else must reach the base class, which filters events for its own
// work.
bool ReportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_F1:
                if (contextHelp) contextHelp(QStringLiteral("compilationreportwindow"));
                return true;
            case Qt::Key_F2:
                if (haltBoard) haltBoard();
                return true;
            case Qt::Key_Tab:
                if (focusCurrentEditor) focusCurrentEditor();
                return true;
            default:
                break;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace kel::gui
