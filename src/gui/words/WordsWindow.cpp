#include "gui/words/WordsWindow.h"

#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/compiler/SourceText.h"
#include "core/editor/FileDialogs.h"
#include "core/words/WordsBuild.h"
#include "core/words/WordsList.h"
#include "core/words/WordsReport.h"
#include "core/words/WordsWindowLayout.h"
#include "gui/common/BusyPointer.h"
#include "gui/common/DisplayFont.h"
#include "gui/common/SettingsColour.h"
#include "gui/common/WidgetColours.h"
#include "gui/editor/PrintRenderer.h"
#include "gui/editor/PrintService.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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

void WordsListBox::keyboardSearch(const QString& search) {
    // Letters typed in quick succession make one prefix, as in any list.
    const bool continues =
        lastKey_.isValid() && lastKey_.elapsed() < QApplication::keyboardInputInterval();
    typed_ = continues ? typed_ + search : search;
    lastKey_.restart();
    QStringList entries;
    entries.reserve(count());
    for (int i = 0; i < count(); ++i) entries << item(i)->text();
    int row = FindListEntry(entries, typed_);
    if (row < 0 && continues) {
        typed_ = search;
        row = FindListEntry(entries, typed_);
    }
    if (row >= 0) {
        setCurrentRow(row);
        scrollToItem(item(row));
    }
}

WordsWindow::WordsWindow(Program& program, QMdiArea* mdiArea) : program_(program) {
    setObjectName(QStringLiteral("frmWords"));
    setWindowTitle(QStringLiteral("Definition"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    body_ = new QWidget(this);
    lstWords_ = Named<WordsListBox>(body_, "lstWords");
    lstWords_->setUniformItemSizes(true);
    txtWords_ = Named<QPlainTextEdit>(body_, "txtWords");
    txtWords_->setReadOnly(true);
    txtWords_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtWords_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
    for (QWidget* w : {static_cast<QWidget*>(cmdPrintSug_), static_cast<QWidget*>(cmdOK_),
                       static_cast<QWidget*>(cmdESC_), static_cast<QWidget*>(lblWait_),
                       static_cast<QWidget*>(lblMaking_)})
        w->hide();
    // The terminal's font: the word column lines up.
    const QFont font = FixedPitchFont(program_.settings);
    lstWords_->setFont(font);
    txtWords_->setFont(font);
    setWidget(body_);
    setMinimumSize(320, 200);
    ApplyColours();
    setTabOrder(lstWords_, txtWords_);
    setTabOrder(txtWords_, cmdFileIt_);
    setTabOrder(cmdFileIt_, cmdPrint_);
    setTabOrder(cmdPrint_, cmdSuggest_);

    for (QWidget* w : {static_cast<QWidget*>(lstWords_), static_cast<QWidget*>(txtWords_),
                       static_cast<QWidget*>(txtFile_), static_cast<QWidget*>(txtReferences_)})
        w->installEventFilter(this);
    connect(lstWords_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(cmdESC_, &QPushButton::clicked, this, [this] {
        HideStop();
        if (stopRequested) stopRequested();
    });
    connect(cmdFileIt_, &QPushButton::clicked, this, [this] { FileIt(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { PrintReport(); });
    connect(cmdSuggest_, &QPushButton::clicked, this, [this] { ShowSuggestions(); });
    connect(cmdPrintSug_, &QPushButton::clicked, this, [this] { PrintSuggestions(); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { ReturnToList(); });
    if (mdiArea) Place(mdiArea);
}

WordsWindow::~WordsWindow() = default;

double WordsWindow::CellWidth() const {
    return logicalDpiX() / 12.0;  // 120 twips
}

double WordsWindow::MeanCharWidth() const {
    const QFontMetricsF fm(lstWords_->font());
    return (fm.horizontalAdvance(QLatin1Char('i')) + fm.horizontalAdvance(QLatin1Char('M'))) / 2;
}

void WordsWindow::Place(QMdiArea* mdiArea) {
    mdiArea->addSubWindow(this);
    // Inside the main window: from 15% of its height, 60% of it high,
    // centred, wide enough for the list and an 80-column definition.
    const QSize area = mdiArea->viewport()->size();
    const int width = WordsWindowWidth(MeanCharWidth(), CellWidth(), area.width());
    setGeometry((area.width() - width) / 2, static_cast<int>(area.height() * 0.15), width,
                std::max(minimumHeight(), static_cast<int>(area.height() * 0.6)));
}

void WordsWindow::ApplyColours() {
    const QColor back = ColourOf(program_.settings.ReportBackground);
    const QColor text = ColourOf(program_.settings.ReportForeground);
    for (QWidget* w : {static_cast<QWidget*>(lblWait_), static_cast<QWidget*>(lblMaking_),
                       static_cast<QWidget*>(txtWords_), static_cast<QWidget*>(txtFile_),
                       static_cast<QWidget*>(txtReferences_), static_cast<QWidget*>(body_)})
        PaintInColours(w, back, text);
    QPalette p = cmdESC_->palette();
    p.setColor(QPalette::Button, back);
    cmdESC_->setPalette(p);
}

bool WordsWindow::OpenAndList() {
    const QString path = program_.settings.WordsDatabase;
    if (!database_.Open(path)) {
        program_.Prompt().Inform(PromptIcon::Information, DatabaseFaultyMessage(path));
        return false;
    }
    setWindowTitle(QStringLiteral("Database of definitions in ") +
                   ShortenName(path.left(path.size() - 4) + QStringLiteral(".KEL")));
    cmdOK_->hide();
    cmdPrintSug_->hide();
    suggestionsView_ = false;
    SetViewerControlsVisible(false);
    {
        const QSignalBlocker quiet(lstWords_);
        lstWords_->clear();
    }
    IndexedTable& rom = database_.Rom();
    QStringList entries;
    bool ok = rom.MoveFirst();
    while (ok && !rom.EndOfTable()) {
        entries << WordsListEntry(rom.Field(words::kWord).toString(), rom.Field(words::kFile),
                                  rom.Field(words::kReferences));
        ok = rom.MoveNext();
    }
    if (!ok) {
        program_.Prompt().Inform(PromptIcon::Information, DatabaseFaultyMessage(path));
        return false;
    }
    {
        const QSignalBlocker quiet(lstWords_);
        lstWords_->addItems(entries);
    }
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
    if (!item || !database_.IsOpen() || suggestionsView_) return;
    IndexedTable& rom = database_.Rom();
    // The list holds the word cut to 11 characters: the first record at or
    // after that key is the word itself, or the first of those sharing the
    // 11 characters; with none (the table changed since it was listed),
    // the last record.
    if (!rom.SeekGreaterOrEqual(WordsListKey(item->text())) || rom.NoMatch()) rom.MoveLast();
    if (rom.EndOfTable()) {
        shownWord_.clear();
        txtWords_->clear();
        txtFile_->clear();
        txtReferences_->clear();
        return;
    }
    shownWord_ = rom.Field(words::kWord).toString();
    txtWords_->setPlainText(rom.Field(words::kDefinition)
                                .toString()
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtFile_->setText(WordsFileText(rom.Field(words::kFile)));
    txtFile_->setCursorPosition(0);
    txtReferences_->setText(WordsReferencesText(shownWord_, rom.Field(words::kReferences)));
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

QString WordsWindow::SuggestionsPath() const {
    return SuggestionsReportPath(program_.settings.WordsDatabase);
}

bool WordsWindow::CheckSuggestions() {
    const QString path = ResolvePath(SuggestionsPath());
    if (!path.isEmpty() && QFileInfo(path).isFile()) return true;
    program_.Prompt().Inform(PromptIcon::Information, MissingSuggestionsMessage());
    return false;
}

void WordsWindow::BeginReport() {
    savedIndex_ = lstWords_->currentRow();
    for (QWidget* w : {static_cast<QWidget*>(txtWords_), static_cast<QWidget*>(txtFile_),
                       static_cast<QWidget*>(txtReferences_), static_cast<QWidget*>(cmdFileIt_),
                       static_cast<QWidget*>(cmdPrint_), static_cast<QWidget*>(cmdSuggest_)})
        w->hide();
    lblWait_->setText(QStringLiteral("Please wait ..."));
    lblWait_->show();
    Arrange();
    lblWait_->repaint();
}

void WordsWindow::EndReport() {
    lblWait_->hide();
    for (QWidget* w : {static_cast<QWidget*>(txtWords_), static_cast<QWidget*>(txtFile_),
                       static_cast<QWidget*>(txtReferences_), static_cast<QWidget*>(cmdFileIt_),
                       static_cast<QWidget*>(cmdPrint_), static_cast<QWidget*>(cmdSuggest_)})
        w->show();
    // The report walked the table: show the selected word again.
    if (savedIndex_ >= 0 && savedIndex_ < lstWords_->count()) {
        const QSignalBlocker quiet(lstWords_);
        lstWords_->setCurrentRow(savedIndex_);
    }
    ShowSelected();
    Arrange();
}

bool WordsWindow::WriteReportTo(const QString& target) {
    BeginReport();
    QString error;
    bool ok = false;
    {
        BusyPointer busy;
        ok = WriteWordsReport(database_.Rom(), program_.settings.WordsDatabase, target,
                              DateTimeText(clock), &error);
    }
    EndReport();
    if (!ok) program_.Prompt().Inform(PromptIcon::Exclamation, error);
    return ok;
}

void WordsWindow::FileIt() {
    const QString current = program_.settings.WordsDatabase;
    FileChoice choice;
    choice.kind = FileChoice::Kind::Save;
    choice.title = QStringLiteral("Save report as file");
    choice.fileName =
        QFileInfo(current.left(current.size() - 4) + QStringLiteral(".TXT")).filePath();
    choice.filters = {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*)")};
    const QString chosen = program_.Prompt().ChooseFile(choice);
    if (chosen.isEmpty()) return;
    if (ConfirmOverwrite(program_, chosen) == OverwriteAnswer::Cancel) return;
    // Without suggestions the report is made without them.
    CheckSuggestions();
    WriteReportTo(chosen);
}

void WordsWindow::PrintLines(const QStringList& lines) {
    PrintService& service = PrintService::For(this);
    QPrinter& printer = service.Printer();
    PrintPaging paging;
    PrintReportLines(paging, PrinterLinesPerPage(printer), lines, [this] { program_.Yield(); });
    RenderPrintDocument(printer, paging.document);
}

void WordsWindow::PrintReport() {
    const QString temporary = program_.derived.ProgramFolder + QStringLiteral("/PRINT.TXT");
    if (ConfirmOverwrite(program_, temporary) == OverwriteAnswer::Cancel) return;
    CheckSuggestions();
    if (!PrintService::For(this).EnsureDestination(this)) return;
    if (!WriteReportTo(temporary)) return;
    const QString written = ResolvePath(temporary);
    QStringList lines;
    QString error;
    if (!ReadReportLines(written, lines, &error)) {
        program_.Prompt().Inform(PromptIcon::Exclamation, error);
        return;
    }
    {
        BusyPointer busy;
        PrintLines(lines);
    }
    QFile::remove(written);
}

void WordsWindow::ShowSuggestions() {
    const QString path = ResolvePath(SuggestionsPath());
    if (!CheckSuggestions()) return;
    QStringList lines;
    QString error;
    if (!ReadReportLines(path, lines, &error)) {
        program_.Prompt().Inform(PromptIcon::Exclamation, QStringLiteral("Error: ") + error);
        return;
    }
    savedIndex_ = lstWords_->currentRow();
    suggestionsView_ = true;
    for (QWidget* w : {static_cast<QWidget*>(txtFile_), static_cast<QWidget*>(txtReferences_),
                       static_cast<QWidget*>(cmdPrint_), static_cast<QWidget*>(cmdFileIt_),
                       static_cast<QWidget*>(cmdSuggest_), static_cast<QWidget*>(lstWords_)})
        w->hide();
    setWindowTitle(QStringLiteral("Report on source file ") +
                   DatabaseDisplayName(program_.settings.WordsDatabase));
    QString text;
    for (const QString& line : lines) text += line + QLatin1Char('\n');
    if (text.size() > kReportViewCapacity) {
        program_.Prompt().Inform(PromptIcon::Critical, TooMuchToShowMessage());
        text.truncate(kReportViewCapacity);
    }
    txtWords_->setPlainText(text);
    txtWords_->show();
    if (!text.isEmpty()) {
        cmdPrintSug_->show();
        cmdOK_->show();
    }
    Arrange();
    txtWords_->setFocus();
}

void WordsWindow::PrintSuggestions() {
    QStringList lines;
    QString error;
    if (!ReadReportLines(SuggestionsPath(), lines, &error)) {
        program_.Prompt().Inform(PromptIcon::Exclamation, QStringLiteral("Error: ") + error);
        return;
    }
    if (!PrintService::For(this).EnsureDestination(this)) return;
    BusyPointer busy;
    PrintLines(lines);
}

void WordsWindow::ReturnToList() {
    cmdOK_->hide();
    const int index = savedIndex_;
    if (!OpenAndList()) {
        ForceClose();
        return;
    }
    if (index >= 0 && index < lstWords_->count()) {
        lstWords_->setCurrentRow(index);
        lstWords_->scrollToItem(lstWords_->currentItem(), QAbstractItemView::PositionAtCenter);
    }
    Arrange();
    lstWords_->setFocus();
}

bool WordsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            if (contextHelp) contextHelp(QStringLiteral("definitions"));
            return true;
        }
        // Esc leaves the suggestions view as OK does, also from an empty
        // report, which shows no OK.
        if (key->key() == Qt::Key_Escape && suggestionsView_) {
            ReturnToList();
            return true;
        }
        // Copying in the list copies the whole word, not its cut entry.
        if (watched == lstWords_ && key->matches(QKeySequence::Copy)) {
            if (!shownWord_.isEmpty()) QApplication::clipboard()->setText(shownWord_);
            return true;
        }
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
    if (suggestionsView_) {
        // The report keeps the whole window as it grows or shrinks.
        const SuggestionsViewLayout layout = SuggestionsLayout(w, h, CellWidth());
        txtWords_->setGeometry(layout.report);
        cmdPrintSug_->setGeometry(layout.print);
        cmdOK_->setGeometry(layout.ok);
    } else {
        const WordsViewerLayout layout =
            ViewerLayout(w, h, WordsListWidth(MeanCharWidth(), CellWidth()));
        lstWords_->setGeometry(layout.list);
        txtWords_->setGeometry(layout.definition);
        txtFile_->setGeometry(layout.file);
        txtReferences_->setGeometry(layout.references);
        cmdFileIt_->setGeometry(layout.fileIt);
        cmdPrint_->setGeometry(layout.print);
        cmdSuggest_->setGeometry(layout.suggest);
    }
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
