#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kel {

// The lines sent from the terminal, for Up and Down to bring back: the
// newest kLimit of them, oldest first, kept in a file between runs. It also
// follows the line being typed, so that a recall knows how many characters
// to take back with backspaces before it types the recalled line.
class LineRecall {
public:
    static constexpr int kLimit = 100;

    // With a path, the lines kept there are loaded and every new line is
    // written back at once; without one, nothing is kept between runs.
    explicit LineRecall(QString filePath = {});

    // The file the terminal keeps its lines in, inside the settings folder;
    // none while the folder is not known.
    static QString FilePathIn(const QString& settingsFolder);

    const QStringList& Lines() const { return lines_; }
    // What has been typed of the current line since the last line end.
    const QString& TypedLine() const { return typed_; }

    // Follows the keys sent to the board: a printable character extends the
    // typed line, a backspace takes its last character back, a carriage
    // return ends it (a line with text goes into the lines), other control
    // characters change nothing.
    void Typed(const QString& keys);
    // The board dropped the line being typed (a halt): nothing to erase.
    void ForgetTypedLine();

    // The keys that replace the typed line with the line before the one
    // shown (Up) or after it (Down): a backspace for every typed character,
    // then the line, without a line end. Nothing when there is no line to
    // go to; Down past the newest line erases the typed line.
    std::optional<QString> RecallOlder();
    std::optional<QString> RecallNewer();

private:
    QString Replace(const QString& line);
    void Load();
    void Save() const;

    QString path_;
    QStringList lines_;
    QString typed_;
    int shown_ = 0;  // index of the recalled line; lines_.size() when none
};

}  // namespace kel
