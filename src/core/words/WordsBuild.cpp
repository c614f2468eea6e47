/*
 * Builds a words database from a source file and the files it includes: a copy of the board's
 * template is opened, the sources are read line by line, uses of known words are counted and
 * definitions are added. Run drives the phases, and the steps below it report trouble by throwing
 * Failure or StopRun, which Run turns into EndFailed or EndStopped. Each line exists twice:
 * rawLine_ is kept for the recorded text, line_ is the cleaned copy that is counted and searched.
 * MakeDatabase is the entry with the user's questions and the busy checks in front.
 */
#include "core/words/WordsBuild.h"

#include "core/words/DatabasePaths.h"
#include "core/base/AtomicSave.h"
#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/SourceFile.h"
#include "core/compiler/SourceText.h"
#include "core/editor/DateTimeText.h"
#include "core/editor/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kel {

namespace {

const QLatin1String kCrLf("\r\n");

// The text with its trailing spaces removed, then one final CR LF.
QString WithoutFinalLineEnd(const QString& text) {
    // ": SQ DUP * ;" followed by CR LF comes back without the CR LF. At most one line end is cut,
    // and chop(2) is its length.
    QString out = TrimTrailingSpaces(text);
    if (out.endsWith(kCrLf)) out.chop(2);
    return out;
}

}  // namespace

QString MakeDatabaseQuestion(const QString& file) {
    return QStringLiteral("File ") + file + QStringLiteral(" and any INCLUDE files will be ") +
           QStringLiteral("analysed.  Definitions identified will be added to ") +
           QStringLiteral("a database of existing Forth ROM words.") + QStringLiteral("\n\n") +
           QStringLiteral("Afterwards, the database is accessible:") + QStringLiteral("\n") +
           QStringLiteral("  1. Using ctrl/F1") + QStringLiteral("\n") +
           QStringLiteral("  2. From the 'Definitions' menu.") + QStringLiteral("\n\n") +
           QStringLiteral("Do you want to make a new database?");
}

QString SuggestionsQuestion() {
    return QStringLiteral("While making the database your source code can be ") +
           QStringLiteral("scanned for suggested improvements, but the process ") +
           QStringLiteral("then takes a longer time.") + QStringLiteral("\n\n") +
           QStringLiteral("Do you want to have the suggestions?");
}

QString DatabaseFaultyMessage(const QString& path) {
    return QStringLiteral("Database file ") + path +
           QStringLiteral(" is missing, corrupt, an old version or otherwise faulty.");
}

QString NoWordNameMessage(const QString& line, const QString& file) {
    return QStringLiteral("There may be definition without any word name on this line:") +
           QLatin1Char('\n') + line + QLatin1Char('\n') + QStringLiteral("It is in file ") + file +
           QStringLiteral(".  Database construction will continue.");
}

QString ReplaceNonDatabaseQuestion(const QString& path) {
    return QStringLiteral("File ") + path +
           QStringLiteral(" is not a words database. Replace it with the new database?");
}

QString DatabaseDisplayName(const QString& databasePath) {
    // Cuts four characters whatever they are, so the path has to end in a dot and three letters:
    // "GAME.MDB" goes on as "GAME".
    return NormalizeIncludeName(ShortenName(databasePath.left(databasePath.size() - 4)));
}

QString SuggestionsReportPath(const QString& path) {
    // "GAME.KEL" gives "GAME.SUG"; as above, the last four characters have to be the extension.
    return path.left(path.size() - 4) + QStringLiteral(".SUG");
}

WordsBuild::WordsBuild(Program& program) : program_(program) {}

WordsBuild::~WordsBuild() = default;

BuildOutcome WordsBuild::BuildWordsDatabase(const QString& sourcePath) {
    BuildRequest request;
    request.sourcePath = sourcePath;
    return Run(request);
}

void WordsBuild::Check(bool ok) {
    // The text comes from database_, so only results of calls on it or its tables belong here.
    // Failure is caught in Run, so a call from outside its try block would let the exception out.
    if (!ok) throw Failure{database_.LastError()};
}

void WordsBuild::SetWaitCursor(bool busy) {
    // The hook hears changes only, so the different endings can switch the cursor off without
    // knowing whether it was on.
    if (busy == waitCursor_) return;
    waitCursor_ = busy;
    if (hooks.waitCursor) hooks.waitCursor(busy);
}

void WordsBuild::Yield() {
    program_.Yield();
}

void WordsBuild::Advance() {
    AdvanceProgress(progress_, progressWidth_);
    if (hooks.progressCaption) hooks.progressCaption(progress_);
}

BuildOutcome WordsBuild::Run(const BuildRequest& request) {
    if (running_) {
        // Window events run during a build, so its menu item stays reachable.
        program_.Prompt().Inform(PromptIcon::Exclamation, kWaitBuildingMessage);
        return BuildOutcome::Refused;
    }
    // From here the flag is put back by the destructor of running, on each early return and also
    // when an exception leaves the function.
    running_ = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{running_};

    // The results of the last run are cleared only after the running test, so a refused second
    // call does not wipe those of the build still under way.
    DatabasePath.clear();
    ReportPath.clear();
    DisplayName.clear();
    StatisticsWritten = false;
    Statistics = WordStatistics{};
    ErrorText.clear();
    LinesRead = 0;
    DefinitionsRecorded = 0;

    try {
        // 2.1 - 2.4: names, the current database, the suggestions question.
        const QString& source = request.sourcePath;
        // "GAME.KEL" gives "GAME.MDB" unless the request names a database of its own.
        DatabasePath = request.databasePath.isEmpty()
                           ? source.left(source.size() - 4) + QStringLiteral(".MDB")
                           : request.databasePath;
        if (request.makeCurrentDatabase) {
            program_.settings.WordsDatabase = DatabasePath;
            program_.WriteSettings();
        }
        DisplayName = DatabaseDisplayName(DatabasePath);
        // An answer given in the request, yes or no, is taken without asking; only an unset one
        // brings up the question.
        suggestionsWanted_ =
            request.suggestionsWanted
                ? *request.suggestionsWanted
                : program_.Prompt().Ask(kProgramTitle, PromptIcon::Question, PromptButtons::YesNo,
                                        SuggestionsQuestion()) == PromptAnswer::Yes;
        if (suggestionsWanted_) {
            const QString reportPath = SuggestionsReportPath(source);
            if (ConfirmOverwrite(program_, reportPath) == OverwriteAnswer::Cancel)
                return BuildOutcome::Cancelled;
            if (!report_.Open(reportPath)) throw Failure{report_.Error()};
            // Set only once the report is open, so a path found here after a failure means that a
            // report was begun.
            ReportPath = reportPath;
            const QStringList header = ReportHeaderLines(
                QStringLiteral("REPORT ON ") + ShortenName(DisplayName), DateTimeText());
            if (!report_.WriteLines(header)) throw Failure{report_.Error()};
        }

        // 2.5 - 2.7: the fresh copy of the template, opened.
        if (hooks.closeWordsWindow) hooks.closeWordsWindow();
        SetWaitCursor(true);
        // The question is for an existing file that is not a words database; a missing file or an
        // older words database is replaced without one. Answering no drops the report begun above,
        // so the old .SUG file stays as it was.
        const QString existing = ResolvePath(DatabasePath);
        if (!existing.isEmpty() && QFileInfo(existing).isFile() &&
            !WordsDatabase::IsDatabaseFile(existing)) {
            // A file of the same name that is no database may be the user's
            // own: it is replaced only on a yes.
            if (program_.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::YesNo,
                                      ReplaceNonDatabaseQuestion(existing)) != PromptAnswer::Yes) {
                report_.Cancel();
                ReportPath.clear();
                SetWaitCursor(false);
                return BuildOutcome::Cancelled;
            }
        }
        // Changes DatabasePath to the full path the copy was written to, so the open below must
        // come after it.
        Prepare(request);
        if (!database_.Open(DatabasePath)) {
            ErrorText = database_.LastError();
            // The message names the template and not the copy, because the file just opened is a
            // byte for byte copy of it.
            program_.Prompt().Inform(PromptIcon::Information,
                                     DatabaseFaultyMessage(program_.derived.DefaultDatabasePath));
            report_.Close();
            SetWaitCursor(false);
            return BuildOutcome::DatabaseFaulty;
        }
        // Begun before the first change, so that counts and definitions fall into one transaction;
        // SQLite otherwise commits each statement by itself.
        if (request.oneTransaction) Check(database_.BeginBatch());
        // The build is the file's only writer while it runs: the words it
        // looks up are answered from memory, and only a count that changes
        // or a definition recorded goes to the database.
        Check(database_.Rom().HoldKeysInMemory());

        // 2.8 - 2.10: the progress display and the reading state.
        progressWidth_ = hooks.progressWidth ? hooks.progressWidth() : 0;
        progress_.clear();
        if (hooks.showProgressDisplay)
            hooks.showProgressDisplay(QStringLiteral("Analysing ") + ShortenName(DisplayName));
        Yield();
        // The scanner carries counts from line to line and keeps its rows, so both have to go
        // before the first line of a new build.
        scanner_.Reset();
        RunState& run = program_.run;
        SetTopLevelFolder(program_, source);
        const QString folderOnDisk = ResolvePath(run.TopLevelFolder);
        // The working directory belongs to the whole process: relative names opened from here on
        // start from the source's folder. The database and the report were opened before the
        // change.
        QDir::setCurrent(folderOnDisk.isEmpty() ? run.TopLevelFolder : folderOnDisk);
        // ReadingLoop runs for as long as topFileName_ is not empty, and Reset puts the same file
        // at the bottom of the include stack.
        topFileName_ = source;
        run.TopLevelFile = source;
        RunIncludes(run).Reset(source);

        // The statistics read the table, so they come after the last line is counted and before
        // Finish closes the database.
        ReadingLoop();
        WriteStatistics();
        Finish();
        return BuildOutcome::Finished;
    } catch (const StopRun&) {
        EndStopped();
        return BuildOutcome::Stopped;
    } catch (const Failure& failure) {
        EndFailed(failure.description);
        return BuildOutcome::Failed;
    }
}

void WordsBuild::Prepare(const BuildRequest&) {
    // The template of the board type as it is now.
    program_.derived.DefaultDatabasePath =
        DefaultDatabasePathFor(program_.derived.ProgramFolder, program_.settings.ComputerType);
    CopyTemplate();
    // Clears a request left from an earlier build, which would otherwise end this one at its first
    // searched line.
    StopRequested = false;
}

// The template is read whole before the target is looked at, so a missing or unreadable template
// leaves the old database alone. DatabasePath takes the resolved name only after the save has
// worked.
void WordsBuild::CopyTemplate() {
    const QString templatePath = ResolvePath(program_.derived.DefaultDatabasePath);
    QFile from(templatePath.isEmpty() ? program_.derived.DefaultDatabasePath : templatePath);
    if (!from.open(QIODevice::ReadOnly)) throw Failure{from.errorString()};
    const QByteArray bytes = from.readAll();
    // readAll returns just the bytes it got, so a read that broke off shows only in error().
    if (from.error() != QFileDevice::NoError) throw Failure{from.errorString()};
    const QString target = ResolveForWrite(DatabasePath);
    if (target.isEmpty()) throw Failure{QStringLiteral("Path not found: ") + DatabasePath};
    // Written beside and renamed over: a copy that fails half-way leaves
    // the old database as it was.
    const SaveResult saved = SaveBytesAtomically(target, bytes);
    if (!saved.ok()) throw Failure{saved.reason};
    DatabasePath = target;
}

bool WordsBuild::OpenCurrentFile() {
    IncludeLevel& level = RunIncludes(program_.run).Current();
    QString name = level.fileName;
    SourceHandle handle = OpenSourceFile(program_, name);
    // Stored back before the handle is tested, so messages and reports use the name as it stands
    // after the call, also when the open failed.
    level.fileName = name;
    if (!handle) return false;
    level.handle = handle;
    // ReadNextLine adds one before the line is used, so the first line is number 1.
    level.lineNumber = 0;
    if (hooks.processingFile)
        hooks.processingFile(QStringLiteral("Processing file") + QLatin1Char('\n') + name);
    return true;
}

// Each pass does one thing to the level on top of the stack: open it if it has no handle yet,
// leave it at its end, or read one line. An include line pushes a new level, and after its Pop the
// outer file goes on with the line below, since its handle stayed open. The level is fetched anew
// on each pass because Push and Pop change which one is current.
void WordsBuild::ReadingLoop() {
    IncludeStack& includes = RunIncludes(program_.run);
    while (!topFileName_.isEmpty()) {
        IncludeLevel& level = includes.Current();
        if (!level.handle && !OpenCurrentFile()) throw StopRun{};
        if (level.handle->AtEnd()) {
            level.handle->Close();
            // The bottom of the stack is the top-level file, also when an
            // included file named it again and it is being read once more.
            if (includes.Depth() > 0) {
                includes.Pop();
                continue;
            }
            topFileName_.clear();
            includes.CloseIncludeFiles();
            break;
        }
        ReadNextLine();
        QString name;
        if (ParseIncludeLine(rawLine_, IncludeCommentRule::BackslashOnly, &name)) {
            // The line is used up here even when nothing is pushed: it is not counted, scanned or
            // searched. A file already included is dropped before CanInclude is asked.
            if (!includes.AlreadyIncluded(name) && includes.CanInclude()) includes.Push(name);
            continue;
        }
        CleanAndCount();
        DefinitionSearch();
    }
}

bool WordsBuild::ReadNextLine() {
    IncludeLevel& level = RunIncludes(program_.run).Current();
    // The caller has to test AtEnd first. The raw text keeps its strings and inner spacing, and
    // these end up in the recorded definition.
    rawLine_ = TrimTrailingSpaces(level.handle->ReadLine());
    ++level.lineNumber;
    ++LinesRead;
    return true;
}

// The order matters: the scanner gets the line with its strings still in it, and only then are
// they blanked. Counting and the search for definitions work on the blanked line, so a word or a
// ";" inside a string counts for neither.
void WordsBuild::CleanAndCount() {
    line_ = CompactLine(rawLine_);
    const bool ansBoard = IsKel4810Ans(program_.settings.ComputerType);
    if (suggestionsWanted_) {
        QString error;
        // Rows are read at the first line only; RowsLoaded stays true until the scanner is reset.
        if (!scanner_.RowsLoaded() && !scanner_.LoadRows(database_.Suggest(), &error))
            throw Failure{error};
        QStringList blocks;
        scanner_.ScanForSuggestions(RunIncludes(program_.run).Current().fileName, line_, ansBoard,
                                    blocks);
        // Each finding is written at once, as it is found.
        if (!blocks.isEmpty() && !report_.WriteLines(blocks)) throw Failure{report_.Error()};
    }
    line_ = BlankStringLiterals(line_, ansBoard);
    CountReferences();
}

void WordsBuild::CountReferences() {
    IndexedTable& rom = database_.Rom();
    // Each use counts, so a word standing twice on the line adds two. ": SQ DUP * ;" splits into
    // ":", "SQ", "DUP", "*" and ";", and IsCountedWord decides which of them are looked up. A word
    // without a record yet is passed over, so uses before its definition do not add to its count.
    for (const QString& word : line_.split(QLatin1Char(' '))) {
        if (!IsCountedWord(word)) continue;
        // A word of the database is counted by one statement; any other
        // word costs a look in the keys held in memory only.
        bool found = false;
        Check(rom.IncrementFieldOfKey(word, words::kReferences, &found));
    }
}

void WordsBuild::DefinitionSearch() {
    // Positions on the line are numbered from 1, and the same variable goes through the calls
    // below to tell where the search stands.
    int position = 1;
    for (;;) {
        Yield();
        // The stop is tested right after Yield, the moment at which a click can have set it. No
        // definition is half gathered here, so what has been recorded is complete.
        if (StopRequested) throw StopRun{};
        Advance();
        DefinitionKind kind = FindDefiningWord(line_, position);
        if (kind == DefinitionKind::None) return;
        const QString name = DefinitionName(line_, position);
        if (name.isEmpty()) {
            program_.Prompt().Inform(
                PromptIcon::Information,
                NoWordNameMessage(line_, RunIncludes(program_.run).Current().fileName));
            // Only the rest of this line is given up; the reading goes on with the next one.
            return;
        }
        IndexedTable& rom = database_.Rom();
        Check(rom.SeekEqual(name));
        // A ROM word or an earlier definition of the name is replaced, and
        // its count with it.
        if (!rom.NoMatch()) Check(rom.Delete());
        definition_ = rawLine_ + kCrLf;
        GatherDefinition(kind, position);
        RecordDefinition(name);
        // GatherDefinition may have changed kind to SingleLine because it met the start of another
        // definition. The loop then searches that new line_, which ReadingLoop will not see again.
        if (kind != DefinitionKind::SingleLine) return;
    }
}

// Adds the following lines to definition_ until the end mark, the end of the file or the start of
// something else. For ": SQ", "DUP *" and ";" on three lines, the first has no ";", so the second
// and third are added, and the loop ends because line_ now holds the mark. A definition closed on
// its first line adds nothing. The end of the file closes it too, so a definition does not run on
// into another file.
void WordsBuild::GatherDefinition(DefinitionKind& kind, int& position) {
    if (kind == DefinitionKind::SingleLine || kind == DefinitionKind::None) return;
    IncludeLevel& level = RunIncludes(program_.run).Current();
    const QString end =
        kind == DefinitionKind::Code ? QStringLiteral("END-CODE") : QStringLiteral(";");
    while (!line_.contains(end) && !level.handle->AtEnd()) {
        Advance();
        // A stop asked for here is noticed in DefinitionSearch only, so the definition in hand is
        // still gathered and recorded.
        Yield();
        ReadNextLine();
        CleanAndCount();
        // A position of its own: the caller's must not move while the line may still belong to the
        // present definition.
        int from = 1;
        const DefinitionKind next = FindDefiningWord(line_, from);
        bool endsHere = false;
        switch (kind) {
            case DefinitionKind::Colon:
                // Create is not among the ends, because a colon definition may hold CREATE in its
                // body, as Forth words that define other words do.
                endsHere = next == DefinitionKind::SingleLine || next == DefinitionKind::Colon ||
                           next == DefinitionKind::Code ||
                           ParseIncludeLine(rawLine_, IncludeCommentRule::BackslashOnly, nullptr);
                break;
            case DefinitionKind::Code:
                endsHere = next != DefinitionKind::None ||
                           ParseIncludeLine(rawLine_, IncludeCommentRule::BackslashOnly, nullptr);
                break;
            default:
                endsHere = next != DefinitionKind::None;
                break;
        }
        if (endsHere) {
            // The new line starts a definition of its own: searched from its start.
            kind = DefinitionKind::SingleLine;
            position = 1;
            return;
        }
        definition_ += rawLine_ + kCrLf;
        // Data after a Create definition goes on while its lines hold a comma; empty lines do not
        // end it. The first line without a comma has been added above and is the last one taken.
        if (kind == DefinitionKind::Create && !line_.isEmpty() && !line_.contains(QLatin1Char(',')))
            return;
    }
}

// DefinitionSearch has removed an older record of the name by now, so the name stays single in the
// table. References is left null, which counts as 0 at the first use.
void WordsBuild::RecordDefinition(const QString& name) {
    IndexedTable& rom = database_.Rom();
    rom.AddNew();
    rom.SetField(words::kWord, name);
    rom.SetField(words::kDefinition, WithoutFinalLineEnd(definition_));
    rom.SetField(words::kFile, ShortenName(RunIncludes(program_.run).Current().fileName));
    Check(rom.Update());
    ++DefinitionsRecorded;
}

void WordsBuild::WriteStatistics() {
    // Without suggestions there is no report to carry the figures, so the pass over the table is
    // saved.
    if (!suggestionsWanted_ || !report_.IsOpen()) return;
    QString error;
    if (!GatherStatistics(
            database_.Rom(), Statistics, [this] { Yield(); }, &error))
        throw Failure{error};
    if (!report_.WriteLines(ReportTailLines(Statistics, ShortenName(DisplayName))))
        throw Failure{report_.Error()};
    // Set last, so it is true only when the lines were accepted by the report.
    StatisticsWritten = true;
}

// Shared by the three endings. Finish can go on into EndFailed, which calls it again, so each step
// has to bear being done twice.
void WordsBuild::EndCommon() {
    program_.run.TopLevelFile.clear();
    topFileName_.clear();
    RunIncludes(program_.run).CloseIncludeFiles();
}

void WordsBuild::Finish() {
    EndCommon();
    if (hooks.hideStop) hooks.hideStop();
    if (hooks.closeWordsWindow) hooks.closeWordsWindow();
    Yield();
    // Everything recorded is on disk before the window opens the file.
    const bool committed = database_.CommitBatch();
    // The error is fetched before Close, while it still belongs to the commit.
    const QString commitError = database_.LastError();
    database_.Close();
    if (!committed) {
        EndFailed(commitError);
        return;
    }
    if (hooks.showWordsWindow) hooks.showWordsWindow();
    // A report that cannot be saved is only told to the user: the database is complete and on disk
    // by now.
    if (!report_.Close())
        program_.Prompt().Inform(PromptIcon::Information,
                                 QStringLiteral("Error: ") + report_.Error());
    SetWaitCursor(false);
}

void WordsBuild::EndStopped() {
    EndCommon();
    SetWaitCursor(false);
    // What was recorded so far stays: the partial database opens.
    if (!database_.CommitBatch()) database_.RollbackBatch();
    database_.Close();
    // The report is saved with the findings so far, but without the statistics, which are written
    // only after the last line.
    report_.Close();
    if (hooks.hideStop) hooks.hideStop();
    if (hooks.closeWordsWindow) hooks.closeWordsWindow();
}

// Also reached by a Failure from before the database was opened, such as a report that cannot be
// created, so the steps here have to work for a build that hardly began.
void WordsBuild::EndFailed(const QString& description) {
    EndCommon();
    ErrorText = description;
    // The file must still open afterwards: keep what was recorded, or,
    // when even that fails, go back to the copied template.
    if (!database_.CommitBatch()) database_.RollbackBatch();
    database_.Close();
    if (hooks.hideStop) hooks.hideStop();
    if (hooks.closeWordsWindow) hooks.closeWordsWindow();
    program_.Prompt().Inform(PromptIcon::Information, QStringLiteral("Error: ") + description);
    report_.Close();
    SetWaitCursor(false);
}

BuildOutcome MakeDatabase(Program& program, WordsBuild& build, const QString& file,
                          const std::function<bool()>& saveBeforeCompile) {
    if (RefuseInTerminalMode(program)) return BuildOutcome::Cancelled;
    program.derived.DefaultDatabasePath =
        DefaultDatabasePathFor(program.derived.ProgramFolder, program.settings.ComputerType);
    RunState& run = program.run;
    if (run.BusyState == BusyState::Compiling) {
        program.Prompt().Inform(PromptIcon::Exclamation, kWaitCompilingMessage);
        return BuildOutcome::Refused;
    }
    // BusyState covers builds started through this function; IsRunning also catches one started
    // directly on the build object.
    if (run.BusyState == BusyState::BuildingWords || build.IsRunning()) {
        program.Prompt().Inform(PromptIcon::Exclamation, kWaitBuildingMessage);
        return BuildOutcome::Refused;
    }
    // Letter case counts, so "game.kel" is turned away. The test also makes sure that Run cuts a
    // real extension when it forms the .MDB and .SUG names.
    if (file.right(4) != QLatin1String(".KEL")) {
        program.Prompt().Inform(PromptIcon::Exclamation, kMakeExtensionMessage);
        return BuildOutcome::Cancelled;
    }
    if (program.Prompt().Ask(kProgramTitle, PromptIcon::Question, PromptButtons::OkCancel,
                             MakeDatabaseQuestion(file)) != PromptAnswer::Ok)
        return BuildOutcome::Cancelled;
    // Asked after the user agreed, so a refused build saves nothing; a missing callback counts as
    // nothing to save, and false calls the build off.
    if (saveBeforeCompile && !saveBeforeCompile()) return BuildOutcome::Cancelled;
    run.BusyState = BusyState::BuildingWords;
    const BuildOutcome outcome = build.BuildWordsDatabase(file);
    // Run catches its own Failure and StopRun, so this line is reached for stopped and failed
    // builds too and the program does not stay busy.
    run.BusyState = BusyState::Idle;
    return outcome;
}

}  // namespace kel
