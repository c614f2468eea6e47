#pragma once

#include "core/words/BuildReport.h"
#include "core/compiler/DefiningWords.h"
#include "core/words/SuggestionScanner.h"
#include "core/words/SuggestionsReport.h"
#include "core/words/WordsDatabase.h"

#include <QString>

#include <functional>
#include <optional>

namespace kel {

class Program;
class SourceFile;

// What the words window does for a build. Every hook is optional, so the
// build runs headless (the command line, tests) with none of them set.
struct WordsBuildHooks {
    // Closes the words window (its database handles go with it).
    std::function<void()> closeWordsWindow;
    // The words window as progress display: caption, Stop shown, the
    // viewer's controls hidden.
    std::function<void(const QString& caption)> showProgressDisplay;
    // Number of progress marks that fit in lblMaking.
    std::function<int()> progressWidth;
    // lblMaking's caption changed.
    std::function<void(const QString& marks)> progressCaption;
    // lblWait's caption: "Processing file" and the file being read.
    std::function<void(const QString& caption)> processingFile;
    // Hides the Stop button.
    std::function<void()> hideStop;
    // The words window created again on the new database (a finished build).
    std::function<void()> showWordsWindow;
    std::function<void(bool busy)> waitCursor;
};

// One build as the caller wants it. Only the source path is needed: the
// rest takes the windows' defaults (database beside the source, the
// suggestions question asked, the database made the current one).
struct BuildRequest {
    QString sourcePath;
    QString databasePath;                   // empty: the source path with ".MDB"
    std::optional<bool> suggestionsWanted;  // unset: the user is asked
    bool makeCurrentDatabase = true;        // WordsDatabase set and saved
    // Every lookup and update inside one transaction. Off only to measure
    // what that saves (the benchmark): each statement then commits alone.
    bool oneTransaction = true;
};

enum class BuildOutcome {
    Refused,         // another build is running
    Cancelled,       // the user declined a question; nothing was copied
    Finished,        // the whole program was read
    Stopped,         // Stop, or a file that could not be found
    DatabaseFaulty,  // the copied template did not open
    Failed,          // "Error: " was shown
};

// The messages of the build.
QString MakeDatabaseQuestion(const QString& file);
QString SuggestionsQuestion();
QString DatabaseFaultyMessage(const QString& path);
QString NoWordNameMessage(const QString& line, const QString& file);
inline const QString kWaitCompilingMessage =
    QStringLiteral("Wait until compiling complete before making database");
inline const QString kWaitBuildingMessage =
    QStringLiteral("Wait until database complete before making database");
inline const QString kMakeExtensionMessage =
    QStringLiteral("Extension not .KEL, can not make database");
QString ReplaceNonDatabaseQuestion(const QString& path);

// The name a database is shown under in captions and reports: its path
// without the extension, shortened, normalised (C:\WORK\PROG.MDB gives
// C:\WORK\PROG.KEL).
QString DatabaseDisplayName(const QString& databasePath);

// The suggestions report of a source or database path: its last 4
// characters replaced by ".SUG".
QString SuggestionsReportPath(const QString& path);

// The words database build: reads a top-level source file and every file it
// includes, records each definition it finds in a fresh copy of the board's
// template and counts the uses of every word already recorded; with
// suggestions wanted it writes the suggestions report with the statistics at
// its end. The lookups and updates of one build run inside one transaction.
class WordsBuild {
public:
    explicit WordsBuild(Program& program);
    ~WordsBuild();
    WordsBuild(const WordsBuild&) = delete;
    WordsBuild& operator=(const WordsBuild&) = delete;

    WordsBuildHooks hooks;
    // Set by the words window's Stop button; polled before each
    // defining-word search.
    bool StopRequested = false;

    BuildOutcome BuildWordsDatabase(const QString& sourcePath);
    BuildOutcome Run(const BuildRequest& request);
    bool IsRunning() const { return running_; }

    // --- results of the last run, for the command line and tests
    QString DatabasePath;
    QString ReportPath;  // empty when no suggestions report was written
    QString DisplayName;
    bool StatisticsWritten = false;
    WordStatistics Statistics;
    QString ErrorText;  // the description shown after "Error: "
    int LinesRead = 0;
    int DefinitionsRecorded = 0;

private:
    struct Failure {
        QString description;
    };
    struct StopRun {};

    void Prepare(const BuildRequest& request);
    void CopyTemplate();
    void ReadingLoop();
    bool OpenCurrentFile();
    bool ReadNextLine();
    void CleanAndCount();
    void CountReferences();
    void DefinitionSearch();
    void GatherDefinition(DefinitionKind& kind, int& position);
    void RecordDefinition(const QString& name);
    void WriteStatistics();
    void Finish();
    void EndStopped();
    void EndFailed(const QString& description);
    void EndCommon();
    void Check(bool ok);
    void SetWaitCursor(bool busy);
    void Yield();
    void Advance();

    Program& program_;
    WordsDatabase database_;
    SuggestionsReport report_;
    // Runs over every cleaned line when suggestions are wanted.
    SuggestionScanner scanner_;
    bool running_ = false;
    bool suggestionsWanted_ = false;
    QString topFileName_;
    QString line_;
    QString rawLine_;
    QString definition_;
    QString progress_;
    int progressWidth_ = 0;
    bool waitCursor_ = false;
};

// "&Make database" of an editor window on its file: refuses in terminal
// mode, during a compilation or another build and for a name not ending in
// ".KEL"; explains and asks; saves the editor windows (saveBeforeCompile,
// which may veto) and runs the build with BusyState BuildingWords.
BuildOutcome MakeDatabase(Program& program, WordsBuild& build, const QString& file,
                          const std::function<bool()>& saveBeforeCompile = {});

}  // namespace kel
