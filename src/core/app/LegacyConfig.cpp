/*
 * Carries the settings of a KEL.CFG file over into Settings. The file has no keys: a line's
 * position alone says what it holds, so ImportLegacyConfig counts lines and hands the harder ones
 * to small converters for board type, editor and delays. Values go straight into the caller's
 * Settings as they are read, and corrections that depend on the file's version follow after the
 * last line.
 */
#include "core/app/LegacyConfig.h"

#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "core/base/TextLines.h"

#include <QFile>
#include <QList>

#include <cmath>

namespace kel {

namespace {

// Reads the file's lines one at a time, as the old program did; asking for a
// line past the end is the failure that stops the import.
class LineReader {
public:
    // The encoding is judged once from the whole file, since a single line may hold too little to
    // tell, and then used for each line.
    explicit LineReader(const QByteArray& bytes)
        : lines_(SplitLines(bytes)), encoding_(DetectEncoding(bytes)) {}
    bool Next(QString& line) {
        if (next_ >= lines_.size()) return false;
        line = DecodeText(lines_[next_++], encoding_);
        return true;
    }

private:
    QList<QByteArray> lines_;
    TextEncoding encoding_;
    int next_ = 0;
};

// Removes spaces only, and only at the end; leading spaces and tabs stay, unlike with trimmed().
QString TrimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

QString OrNotUsed(const QString& s) {
    return s.isEmpty() ? kNotUsed : s;
}

// Accepts the code with or without its prefix: "KEL7731" and "7731" both give "7731". Anything
// that is neither "7731" nor "ANY", a blank line included, becomes the Kel4810Ans board.
QString BoardTypeFromLegacy(const QString& line) {
    const QString first = line.left(7).toUpper();
    const QString code =
        TrimRight(first.left(3) == QLatin1String("KEL") ? first.right(4) : first.left(4));
    if (code == QLatin1String("7731")) return BoardTypeCode(BoardType::Kel7731Fig);
    if (code == QLatin1String("ANY")) return kTerminalCode;
    return BoardTypeCode(BoardType::Kel4810Ans);
}

// The folder and name are joined as they are, so windowsFolder must already end in a separator.
QString ExternalEditorFromLegacy(const QString& line, const QString& windowsFolder) {
    QString name = TrimRight(line.left(40).toUpper());
    if (!name.contains(QLatin1Char('.'))) name += QStringLiteral(".COM");
    return windowsFolder + name;
}

// The old delay counted loop turns; the new ones are per board family.
void DelaysFromLegacy(Settings& settings, const QString& line) {
    // An old value of 1000 gives x = 250 - 23 = 227, stored as Delay4810; Delay7731 is 293 * 560 /
    // 66 - 66, rounded down to 2420. An old value of 0 gives x = -23, raised to 0, and so the
    // delays 0 and 494.
    const double old = NumericValue(line.left(40));
    double x = old * 0.25 - 23.0;
    if (x < 0) x = 0;
    settings.Delay4810 = QString::number(static_cast<long long>(std::floor(x)));
    settings.Delay7731 =
        QString::number(static_cast<long long>(std::floor((x + 66.0) * 560.0 / 66.0 - 66.0)));
}

}  // namespace

bool ImportLegacyConfig(Settings& settings, const QString& folder, const QString& windowsFolder) {
    const QString path = ResolvePath(JoinPath(folder, kLegacyConfigName));
    if (path.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    LineReader reader(file.readAll());

    QString line;
    // Every line must be fetched, even those with no use here, because skipping one would shift
    // the meaning of all that follow.
    for (int number = 1; number <= 20; ++number) {
        if (!reader.Next(line)) return false;
        switch (number) {
            case 1:
                settings.ProgramVersion = line.left(4).toUpper();
                break;
            case 2:
                settings.CommPort = line.left(4).toUpper();
                break;
            case 4:
                settings.ComputerType = BoardTypeFromLegacy(line);
                break;
            case 5:
                settings.ExternalEditor = ExternalEditorFromLegacy(line, windowsFolder);
                break;
            case 6:
                settings.CurrentFile = OrNotUsed(TrimRight(line.left(40).toUpper()));
                break;
            case 7:
                // Only "OMIT" turns the opening dialogue off; a blank or unknown word leaves it
                // on.
                settings.SetOpeningDialogue(line.left(4).trimmed().toUpper() !=
                                            QLatin1String("OMIT"));
                break;
            case 8:
                settings.CaptureFile = OrNotUsed(line.left(40).trimmed().toUpper());
                break;
            case 9:
                settings.BaudRate = TrimRight(line.left(40));
                break;
            case 18:
                DelaysFromLegacy(settings, line);
                break;
            case 19:
                // The old file stored a sound flag, the opposite of Quiet.
                settings.SetQuiet(line.left(3).trimmed().toUpper() != QLatin1String("ON"));
                break;
            case 20: {
                const bool on = line.left(3).trimmed().toUpper() == QLatin1String("ON");
                settings.SetQuickCompile(on);
                settings.SetNoCompileDisplay(on);
                break;
            }
            default:
                break;  // lines 3 and 10 to 17 carry nothing this program uses
        }
    }

    const double version = NumericValue(settings.ProgramVersion);
    if (version < 1.629) {
        settings.SetQuiet(false);
        settings.SetQuickCompile(false);
    }
    if (settings.CaptureFile == QLatin1String("CAPTURE.DEF") && version < 1.849)
        settings.CaptureFile = kNotUsed;
    return true;
}

}  // namespace kel
