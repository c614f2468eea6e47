/*
 * Keeps the point where a compilation stopped as an INI file and builds the texts shown about
 * resuming. Serialize and Parse are mirror images, so a key or section name changed in one must
 * change in the other. The two Mark functions load the file, set one field and save it again,
 * leaving the rest as it was. A state that can not be read comes back with no levels, which
 * IsValid rejects, so callers test that before using it.
 */
#include "core/compiler/ResumeState.h"

#include "core/base/AtomicSave.h"
#include "core/base/IniFile.h"
#include "core/compiler/SourceText.h"

#include <QFile>

namespace kel {

namespace {

const QString kMain = QStringLiteral("Resume");
const QString kIncluded = QStringLiteral("Included");

QString LevelSection(int i) {
    return QStringLiteral("Level") + QString::number(i);
}

}  // namespace

QByteArray ResumeState::Serialize() const {
    IniFile ini;
    ini.SetValue(kMain, QStringLiteral("TopLevelFile"), topLevelFile);
    ini.SetValue(kMain, QStringLiteral("TopLevelFolder"), topLevelFolder);
    // This count tells Parse how many Level sections to read, so it has to agree with the loop
    // below.
    ini.SetValue(kMain, QStringLiteral("Levels"), QString::number(levels.size()));
    ini.SetValue(kMain, QStringLiteral("ConditionName"), conditionName);
    ini.SetValue(kMain, QStringLiteral("ConditionState"), QString::number(conditionState));
    ini.SetValue(kMain, QStringLiteral("QuickCompile"), quickCompile);
    ini.SetValue(kMain, QStringLiteral("NoCompileDisplay"), noCompileDisplay);
    ini.SetValue(kMain, QStringLiteral("LinesDone"), QString::number(linesDone));
    ini.SetValue(kMain, QStringLiteral("Here"), here);
    ini.SetValue(kMain, QStringLiteral("BoardRestarted"), boardRestarted ? "ON" : "OFF");
    ini.SetValue(kMain, QStringLiteral("SupersededBy"), supersededBy);
    for (int i = 0; i < levels.size(); ++i) {
        const Level& l = levels.at(i);
        const QString s = LevelSection(i);
        ini.SetValue(s, QStringLiteral("FileName"), l.fileName);
        ini.SetValue(s, QStringLiteral("DiskPath"), l.diskPath);
        ini.SetValue(s, QStringLiteral("Spelling"), l.spelling);
        ini.SetValue(s, QStringLiteral("LinesRead"), QString::number(l.linesRead));
        // The digest is raw bytes, so it is stored as hexadecimal text and turned back with
        // fromHex in Parse.
        ini.SetValue(s, QStringLiteral("Digest"), QString::fromLatin1(l.digest.toHex()));
    }
    ini.SetValue(kIncluded, QStringLiteral("Count"), QString::number(includedFiles.size()));
    // Included names are numbered from 1 (File1, File2), while the level sections start at Level0.
    // Parse counts the same way.
    for (int i = 0; i < includedFiles.size(); ++i)
        ini.SetValue(kIncluded, QStringLiteral("File") + QString::number(i + 1),
                     includedFiles.at(i));
    return ini.Serialize();
}

ResumeState ResumeState::Parse(const QByteArray& bytes) {
    IniFile ini;
    ini.Parse(bytes);
    ResumeState s;
    // toInt gives 0 for missing or malformed text, so a file without a usable "Levels" value
    // yields no levels and an invalid state.
    auto number = [&ini](const QString& section, const QString& key) {
        return ini.Value(section, key).toInt();
    };
    s.topLevelFile = ini.Value(kMain, QStringLiteral("TopLevelFile"));
    s.topLevelFolder = ini.Value(kMain, QStringLiteral("TopLevelFolder"));
    s.conditionName = ini.Value(kMain, QStringLiteral("ConditionName"));
    s.conditionState = number(kMain, QStringLiteral("ConditionState"));
    s.quickCompile = ini.Value(kMain, QStringLiteral("QuickCompile"));
    s.noCompileDisplay = ini.Value(kMain, QStringLiteral("NoCompileDisplay"));
    s.linesDone = number(kMain, QStringLiteral("LinesDone"));
    s.here = ini.Value(kMain, QStringLiteral("Here"));
    // Anything but exactly "ON", a missing key included, reads as not restarted.
    s.boardRestarted = ini.Value(kMain, QStringLiteral("BoardRestarted")) == QLatin1String("ON");
    s.supersededBy = ini.Value(kMain, QStringLiteral("SupersededBy"));
    const int levels = number(kMain, QStringLiteral("Levels"));
    // The limits of 101 levels here and 100 names below match kLevels and kMaxIncluded of
    // IncludeStack, and they also bound the loops when a stored count is far too large.
    for (int i = 0; i < levels && i < 101; ++i) {
        const QString section = LevelSection(i);
        Level l;
        l.fileName = ini.Value(section, QStringLiteral("FileName"));
        l.diskPath = ini.Value(section, QStringLiteral("DiskPath"));
        l.spelling = ini.Value(section, QStringLiteral("Spelling"));
        l.linesRead = number(section, QStringLiteral("LinesRead"));
        l.digest = QByteArray::fromHex(ini.Value(section, QStringLiteral("Digest")).toLatin1());
        // One unusable level discards the whole state: the levels form a chain of including files,
        // and a gap in it would leave no way back to the parent file.
        if (l.fileName.isEmpty() || l.diskPath.isEmpty() || l.linesRead < 0) return {};
        s.levels << l;
    }
    const int included = number(kIncluded, QStringLiteral("Count"));
    for (int i = 1; i <= included && i <= 100; ++i)
        s.includedFiles << ini.Value(kIncluded, QStringLiteral("File") + QString::number(i));
    return s;
}

QString ResumeStateFilePath(const QString& settingsFolder) {
    return settingsFolder + QStringLiteral("kel-pc.resume");
}

// A file that can not be opened gives the same empty state as one without levels, so the caller
// sees a single "nothing to resume" case.
ResumeState LoadResumeState(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return ResumeState::Parse(file.readAll());
}

bool SaveResumeState(const QString& path, const ResumeState& state) {
    return SaveBytesAtomically(path, state.Serialize()).ok();
}

void MarkResumeBoardRestarted(const QString& path) {
    ResumeState state = LoadResumeState(path);
    // Returning here for an invalid state keeps a missing file from being created, and a state
    // already marked is not written again.
    if (!state.IsValid() || state.boardRestarted) return;
    state.boardRestarted = true;
    SaveResumeState(path, state);
}

void MarkResumeSuperseded(const QString& path, const QString& file) {
    ResumeState state = LoadResumeState(path);
    // The first compilation to supersede the state stays the one named; later ones change nothing.
    // An empty supersededBy means not superseded, so file must not be empty for the mark to take
    // effect.
    if (!state.IsValid() || !state.supersededBy.isEmpty()) return;
    state.supersededBy = file;
    SaveResumeState(path, state);
}

QString ResumeCaption(const ResumeState& state) {
    return QStringLiteral("&Resume from line ") + QString::number(state.FailingLine()) +
           QStringLiteral(" of ") + ShortenName(state.FailingFile());
}

QString NothingToResumeText() {
    return QStringLiteral(
        "Nothing to resume: no compilation has stopped on an error since "
        "the last one that finished.");
}

// Expects a state with supersededBy set, and names the failing file as stored, without the
// ShortenName used in the caption.
QString ResumeSupersededText(const ResumeState& state) {
    return QStringLiteral("Can not resume: another compilation (") + state.supersededBy +
           QStringLiteral(") ran after the one that stopped at line ") +
           QString::number(state.FailingLine()) + QStringLiteral(" of ") + state.FailingFile() +
           QStringLiteral(". Compile the whole program again.");
}

QString ResumeBoardRestartedText() {
    return QStringLiteral(
        "Can not resume: the board was restarted (COLD or Zap dictionary) "
        "since the compilation stopped. Compile the whole program again.");
}

// Takes the file and line from the caller and not from a state, so it can name an including file
// as well as the one that failed.
QString ResumeFileChangedText(const QString& file, int failingLine) {
    return QStringLiteral("Can not resume: ") + file + QStringLiteral(" changed before line ") +
           QString::number(failingLine) + QStringLiteral(". Compile the whole program again.");
}

QString ResumeFileMissingText(const QString& file) {
    return QStringLiteral("Can not resume: ") + file +
           QStringLiteral(" can not be read any more. Compile the whole program again.");
}

}  // namespace kel
