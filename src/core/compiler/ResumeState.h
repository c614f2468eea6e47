#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kel {

// Where a compilation that stopped on the board's error, a halt or a board
// that did not respond can go on from: the line that failed, with the
// include stack, the line numbers, the conditional-compilation state, the
// Quick compile settings and the names included as they were just before
// that line was read. Kept in a file of the settings folder, so the windows
// and the command line share it; any other compilation that starts marks it
// superseded.
struct ResumeState {
    // One level of the include stack: level 0 is the file of the failing line.
    struct Level {
        QString fileName;   // as the run named it (report lines, IncludedFiles)
        QString diskPath;   // the real file read
        QString spelling;   // as written in its INCLUDE line
        int linesRead = 0;  // lines read before the failing line (level 0) or
                            // up to and with the INCLUDE line (the others)
        QByteArray digest;  // of those lines, to see whether they changed
    };

    QString topLevelFile;
    QString topLevelFolder;
    QList<Level> levels;
    QStringList includedFiles;
    QString conditionName;
    int conditionState = 0;
    QString quickCompile;
    QString noCompileDisplay;
    int linesDone = 0;            // lines of the whole tree read before the failing line
    QString here;                 // the board's HERE after the stop; empty when unknown
    bool boardRestarted = false;  // COLD went to the board since the stop
    QString supersededBy;         // the file of a compilation that ran since, if any

    bool IsValid() const { return !levels.isEmpty() && !topLevelFile.isEmpty(); }
    // The failing line (1-based) and its file.
    int FailingLine() const { return levels.isEmpty() ? 0 : levels.first().linesRead + 1; }
    QString FailingFile() const { return levels.isEmpty() ? QString() : levels.first().fileName; }

    QByteArray Serialize() const;
    static ResumeState Parse(const QByteArray& bytes);
};

// The state file in a settings folder (which ends in a separator).
QString ResumeStateFilePath(const QString& settingsFolder);
// Reads the state; an invalid state when there is none.
ResumeState LoadResumeState(const QString& path);
// Writes it through the one atomic save; false on failure.
bool SaveResumeState(const QString& path, const ResumeState& state);
// Marks a kept state: the board was restarted, or another compilation (of
// `file`) started. A missing state stays missing.
void MarkResumeBoardRestarted(const QString& path);
void MarkResumeSuperseded(const QString& path, const QString& file);

// The caption of the resume command: "&Resume from line N of FILE", FILE as
// report lines show it.
QString ResumeCaption(const ResumeState& state);

// The refusals, as the user reads them.
QString NothingToResumeText();
QString ResumeSupersededText(const ResumeState& state);
QString ResumeBoardRestartedText();
QString ResumeFileChangedText(const QString& file, int failingLine);
QString ResumeFileMissingText(const QString& file);

}  // namespace kel
