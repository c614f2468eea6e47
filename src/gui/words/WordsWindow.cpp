#include "gui/words/WordsWindow.h"

#include "core/base/Program.h"
#include "core/compiler/SourceText.h"
#include "core/words/WordsBuild.h"
#include "core/words/WordsList.h"
#include "gui/common/DisplayFont.h"
#include "gui/common/SettingsColour.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kel::gui {

namespace {

template <typename T>
T* Named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

WordsWindow::WordsWindow(Program& program, QMdiArea* mdiArea) : program_(program) {
    setObjectName(QStringLiteral("frmWords"));
    setWindowTitle(QStringLiteral("Definition"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    body_ = new QWidget(this);
    lstWords_ = Named<QListWidget>(body_, "lstWords");
    txtWords_ = Named<QPlainTextEdit>(body_, "txtWords");
    txtWords_->setReadOnly(true);
    txtFile_ = Named<QLineEdit>(body_, "txtFile");
    txtFile_->setReadOnly(true);
    txtReferences_ = Named<QLineEdit>(body_, "txtReferences");
    txtReferences_->setReadOnly(true);
    cmdFileIt_ = Named<QPushButton>(body_, "cmdFileIt");
    cmdFileIt_->setText(QStringLiteral("File it"));
    cmdPrint_ = Named<QPushButton>(body_, "cmdPrint");
    cmdPrint_->setText(QStringLiteral("Print"));
    cmdSuggest_ = Named<QPushButton>(body_, "cmdSuggest");
    cmdSuggest_->setText(QStringLiteral("Suggest"));
    cmdPrintSug_ = Named<QPushButton>(body_, "CmdPrintSug");
    cmdPrintSug_->setText(QStringLiteral("Print"));
    cmdOK_ = Named<QPushButton>(body_, "CmdOK");
    cmdOK_->setText(QStringLiteral("OK"));
    cmdESC_ = Named<QPushButton>(body_, "cmdESC");
    cmdESC_->setText(QStringLiteral("Stop"));
    lblWait_ = Named<QLabel>(body_, "lblWait");
    lblWait_->setAlignment(Qt::AlignCenter);
    lblMaking_ = Named<QLabel>(body_, "lblMaking");
    // The report commands come with the words reports; until then they
    // stay visible but do nothing.
    for (QPushButton* b : {cmdFileIt_, cmdPrint_, cmdSuggest_}) b->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(cmdPrintSug_), static_cast<QWidget*>(cmdOK_),
                       static_cast<QWidget*>(cmdESC_), static_cast<QWidget*>(lblWait_),
                       static_cast<QWidget*>(lblMaking_)})
        w->hide();
    const QFont font = DisplayFont(program_.settings);
    lstWords_->setFont(font);
    txtWords_->setFont(font);
    setWidget(body_);
    ApplyColours();

    for (QWidget* w : {static_cast<QWidget*>(lstWords_), static_cast<QWidget*>(txtWords_),
                       static_cast<QWidget*>(txtFile_), static_cast<QWidget*>(txtReferences_)})
        w->installEventFilter(this);
    connect(lstWords_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(cmdESC_, &QPushButton::clicked, this, [this] {
        HideStop();
        if (stopRequested) stopRequested();
    });
    if (mdiArea) {
        mdiArea->addSubWindow(this);
        // Inside the main window: from 15% of its height, 60% of it high,
        // at most 94% of its width, centred.
        const QSize area = mdiArea->viewport()->size();
        const int width = std::min(static_cast<int>(area.width() * 0.94),
                                   QFontMetrics(font).averageCharWidth() * 99);
        setGeometry((area.width() - width) / 2, static_cast<int>(area.height() * 0.15), width,
                    std::max(200, static_cast<int>(area.height() * 0.6)));
    }
}

WordsWindow::~WordsWindow() = default;

void WordsWindow::ApplyColours() {
    const QColor back = ColourOf(program_.settings.ReportBackground);
    const QColor text = ColourOf(program_.settings.ReportForeground);
    for (QWidget* w : {static_cast<QWidget*>(lblWait_), static_cast<QWidget*>(lblMaking_),
                       static_cast<QWidget*>(txtWords_), static_cast<QWidget*>(txtFile_),
                       static_cast<QWidget*>(txtReferences_), static_cast<QWidget*>(body_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Text, text);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    QPalette p = cmdESC_->palette();
    p.setColor(QPalette::Button, back);
    cmdESC_->setPalette(p);
}

bool WordsWindow::OpenAndList() {
    const QString path = program_.settings.WordsDatabase;
    if (!database_.Open(path)) {
        program_.Prompt().inform(PromptIcon::Information, DatabaseFaultyMessage(path));
        return false;
    }
    setWindowTitle(QStringLiteral("Database of definitions in ") +
                   ShortenName(path.left(path.size() - 4) + QStringLiteral(".KEL")));
    lstWords_->clear();
    IndexedTable& rom = database_.Rom();
    QStringList entries;
    bool ok = rom.MoveFirst();
    while (ok && !rom.EndOfTable()) {
        entries << WordsListEntry(rom.Field(words::kWord).toString(), rom.Field(words::kFile),
                                  rom.Field(words::kReferences));
        ok = rom.MoveNext();
    }
    if (!ok) {
        program_.Prompt().inform(PromptIcon::Information, DatabaseFaultyMessage(path));
        return false;
    }
    lstWords_->addItems(entries);
    lblWait_->hide();
    lblMaking_->hide();
    cmdESC_->hide();
    SetViewerControlsVisible(true);
    if (lstWords_->count() > 0) lstWords_->setCurrentRow(0);
    lstWords_->setFocus();
    return true;
}

void WordsWindow::ShowSelected() {
    QListWidgetItem* item = lstWords_->currentItem();
    if (!item || !database_.IsOpen()) return;
    IndexedTable& rom = database_.Rom();
    if (!rom.SeekGreaterOrEqual(WordsListKey(item->text())) || rom.NoMatch()) rom.MoveLast();
    const QString word = rom.Field(words::kWord).toString();
    txtWords_->setPlainText(rom.Field(words::kDefinition)
                                .toString()
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtFile_->setText(WordsFileText(rom.Field(words::kFile)));
    txtReferences_->setText(WordsReferencesText(word, rom.Field(words::kReferences)));
}

void WordsWindow::SetViewerControlsVisible(bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(lstWords_), static_cast<QWidget*>(txtWords_),
                       static_cast<QWidget*>(txtFile_), static_cast<QWidget*>(txtReferences_),
                       static_cast<QWidget*>(cmdFileIt_), static_cast<QWidget*>(cmdPrint_),
                       static_cast<QWidget*>(cmdSuggest_)})
        w->setVisible(visible);
    Arrange();
}

void WordsWindow::ShowProgressDisplay(const QString& caption) {
    setWindowTitle(caption);
    SetViewerControlsVisible(false);
    lblWait_->show();
    lblMaking_->show();
    cmdESC_->show();
    Arrange();
    show();
}

void WordsWindow::SetProcessingCaption(const QString& text) {
    lblWait_->setText(text);
}

void WordsWindow::SetMarks(const QString& marks) {
    lblMaking_->setText(marks);
}

void WordsWindow::HideStop() {
    cmdESC_->hide();
}

bool WordsWindow::InProgressMode() const {
    return !cmdESC_->isHidden();
}

int WordsWindow::ProgressWidth() const {
    const int mark = QFontMetrics(lblMaking_->font()).horizontalAdvance(QChar(127));
    return mark > 0 ? lblMaking_->width() / mark : 0;
}

void WordsWindow::ForceClose() {
    forced_ = true;
    close();
}

bool WordsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (contextHelp) contextHelp(QStringLiteral("definitions"));
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void WordsWindow::closeEvent(QCloseEvent* event) {
    // While a build shows its progress here, Stop is the way out.
    if (InProgressMode() && !forced_) {
        event->ignore();
        return;
    }
    database_.Close();
    QMdiSubWindow::closeEvent(event);
}

void WordsWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    Arrange();
}

void WordsWindow::Arrange() {
    const int w = body_->width();
    const int h = body_->height();
    const int cell = std::max(1, QFontMetrics(lstWords_->font()).averageCharWidth());
    const int l = std::min(w, 14 * cell + 4);
    const int top = static_cast<int>(0.9 * h);
    const int low = h - top;
    const int rest = w - l;
    lstWords_->setGeometry(0, 0, l, h);
    txtWords_->setGeometry(l, 0, rest, top);
    txtFile_->setGeometry(l, top, static_cast<int>(0.55 * rest), low);
    txtReferences_->setGeometry(l + static_cast<int>(0.55 * rest), top,
                                static_cast<int>(0.18 * rest), low);
    cmdFileIt_->setGeometry(l + static_cast<int>(0.73 * rest), top, static_cast<int>(0.09 * rest),
                            low);
    cmdPrint_->setGeometry(l + static_cast<int>(0.82 * rest), top, static_cast<int>(0.09 * rest),
                           low);
    cmdSuggest_->setGeometry(l + static_cast<int>(0.91 * rest), top, static_cast<int>(0.09 * rest),
                             low);
    // The progress labels and Stop, stacked and centred.
    const QFontMetrics fm(lblWait_->font());
    const int labelWidth = std::max(40, w * 2 / 3);
    lblWait_->setGeometry((w - labelWidth) / 2, h / 4, labelWidth, fm.height() * 3);
    lblMaking_->setGeometry((w - labelWidth) / 2, lblWait_->geometry().bottom() + 1, labelWidth,
                            fm.height() + 4);
    const int stopWidth = std::max(60, fm.horizontalAdvance(QStringLiteral("Stop")) * 3);
    cmdESC_->setGeometry((w - stopWidth) / 2, lblMaking_->geometry().bottom() + 4, stopWidth,
                         fm.height() * 2);
}

}  // namespace kel::gui
