/*
 * Maps the members of Settings to the keys of two INI sections through two static tables of member
 * pointers. ReadSettings and WriteSettings both loop over these tables, so a table row is what
 * gets a member read, written and put in order. Reading takes each text from the file through a
 * length cut into its member, colours also being turned into whole numbers. Writing loads the
 * present file, sets the table's keys over it, arranges keys and sections, then saves.
 */
#include "core/base/SettingsFile.h"

#include "core/base/IniFile.h"

namespace kel {

// The number in each row is the longest text ReadSettings keeps, so a new row needs one that fits
// its longest value. WriteSettings does not apply it.
const QList<ParameterKey>& ParameterKeys() {
    static const QList<ParameterKey> keys = {
        {"KEL-PC version", &Settings::ProgramVersion, 4},
        {"Communications port", &Settings::CommPort, 5},
        {"KEL computer type", &Settings::ComputerType, 8},
        {"External editor", &Settings::ExternalEditor, 254},
        {"Current .KEL file", &Settings::CurrentFile, 254},
        {"Opening dialogue", &Settings::OpeningDialogue, 3},
        {"Wizard question", &Settings::WizardQuestion, 3},
        {"Capture to disk", &Settings::CaptureFile, 254},
        {"Quiet, ON or OFF", &Settings::Quiet, 3},
        {"Quick compile, ON or OFF", &Settings::QuickCompile, 3},
        {"No compile display, ON or OFF", &Settings::NoCompileDisplay, 3},
        {"Current Forth words database", &Settings::WordsDatabase, 254},
        {"Baud rate", &Settings::BaudRate, 5},
        {"Intercharacter delay - KEL4810", &Settings::Delay4810, 7},
        {"Intercharacter delay - KEL7731", &Settings::Delay7731, 7},
        {"Timeout", &Settings::Timeout, 7},
        {"Font Size", &Settings::FontSize, 4},
        {"Font Name", &Settings::FontName, 20},
        {"Font Bold, ON or OFF", &Settings::FontBold, 3},
        {"Caps Lock, ON or OFF", &Settings::CapsLock, 3},
        {"Source window TAB spaces", &Settings::TabSpaces, 3},
        {"Extra source file search paths", &Settings::ExtraSearchPaths, 254},
        {"Remote KEL computer IP address", &Settings::RemoteAddress, 15},
        {"Remote KEL computer IP port", &Settings::RemotePort, 5},
        {"Echo check, ON or OFF", &Settings::EchoCheck, 3},
        {"Compile transcript, ON or OFF", &Settings::CompileTranscript, 3},
        {"Intercharacter delay round time", &Settings::PacingRound, 12},
        {"Syntax colours, ON or OFF", &Settings::SyntaxColours, 3},
        {"Line numbers, ON or OFF", &Settings::LineNumbers, 3},
        {"Restore session, ON or OFF", &Settings::RestoreSession, 3},
    };
    return keys;
}

// The first pointer picks the colour and the second its component, so one loop reaches every
// value. The runs of blanks are part of the key text: with other spacing, a stored colour would
// not be found.
const QList<ColourKey>& ColourKeys() {
    using S = Settings;
    using C = ColourTriple;
    static const QList<ColourKey> keys = {
        {"Emulator   background   red", &S::TerminalBackground, &C::red},
        {"Emulator   background green", &S::TerminalBackground, &C::green},
        {"Emulator   background  blue", &S::TerminalBackground, &C::blue},
        {"Emulator   foreground   red", &S::TerminalForeground, &C::red},
        {"Emulator   foreground green", &S::TerminalForeground, &C::green},
        {"Emulator   foreground  blue", &S::TerminalForeground, &C::blue},
        {"Editor     background   red", &S::EditorBackground, &C::red},
        {"Editor     background green", &S::EditorBackground, &C::green},
        {"Editor     background  blue", &S::EditorBackground, &C::blue},
        {"Editor     foreground   red", &S::EditorForeground, &C::red},
        {"Editor     foreground green", &S::EditorForeground, &C::green},
        {"Editor     foreground  blue", &S::EditorForeground, &C::blue},
        {"Status box background   red", &S::ReportBackground, &C::red},
        {"Status box background green", &S::ReportBackground, &C::green},
        {"Status box background  blue", &S::ReportBackground, &C::blue},
        {"Status box foreground   red", &S::ReportForeground, &C::red},
        {"Status box foreground green", &S::ReportForeground, &C::green},
        {"Status box foreground  blue", &S::ReportForeground, &C::blue},
    };
    return keys;
}

// ReadSettings falls back on what its argument already holds, so starting from this result gives
// missing keys their defaults.
Settings DefaultSettings(const QString& defaultExternalEditor) {
    Settings s;
    s.ExternalEditor = defaultExternalEditor;
    return s;
}

namespace {
// A value read into a buffer of (max + 1) characters: cut to max, then at
// the first NUL.
QString CutValue(const QString& stored, int maxLength) {
    // With a limit of 3, the stored characters O, N, NUL, X are first cut to O, N, NUL and then to
    // "ON".
    QString v = stored.left(maxLength);
    const int nul = v.indexOf(QChar(u'\0'));
    if (nul >= 0) v.truncate(nul);
    return v;
}
}  // namespace

void ReadSettings(Settings& settings, const QString& path) {
    IniFile ini;
    // The result can be ignored: a file that gives no content leaves an empty document, and every
    // key then falls back on the member's present text.
    ini.Load(path);
    for (const ParameterKey& k : ParameterKeys()) {
        const QString key = QString::fromLatin1(k.key);
        QString& target = settings.*(k.member);
        target = CutValue(ini.Value(kParametersSection, key, target), k.maxLength);
    }
    for (const ColourKey& k : ColourKeys()) {
        const QString key = QString::fromLatin1(k.key);
        QString& target = (settings.*(k.colour)).*(k.component);
        // Colours are taken through their numeric value.
        const QString stored = CutValue(ini.Value(kColorsSection, key, target), 3);
        // Stores the number as plain text again: "7.9" becomes "7", and a stored text with no
        // leading number becomes "0", not the default.
        target = QString::number(IntegerValue(stored));
    }
}

bool WriteSettings(const Settings& settings, const QString& path, QString* reason) {
    IniFile ini;
    // Loaded first so that lines outside the tables survive the rewrite. The result is not
    // checked, since a missing file is simply created and Save itself refuses one that could not
    // be read.
    ini.Load(path);
    for (const ParameterKey& k : ParameterKeys())
        ini.SetValue(kParametersSection, QString::fromLatin1(k.key), settings.*(k.member));
    for (const ColourKey& k : ColourKeys())
        ini.SetValue(kColorsSection, QString::fromLatin1(k.key),
                     (settings.*(k.colour)).*(k.component));
    // A file written by hand or by another program may hold the keys in
    // another order: the table order is the file's order.
    QList<QString> parameterOrder, colourOrder;
    for (const ParameterKey& k : ParameterKeys()) parameterOrder << QString::fromLatin1(k.key);
    for (const ColourKey& k : ColourKeys()) colourOrder << QString::fromLatin1(k.key);
    // Has to follow the SetValue loops: OrderKeys moves just the keys a section holds, and by now
    // it holds all of the table's.
    ini.OrderKeys(kParametersSection, parameterOrder);
    ini.OrderKeys(kColorsSection, colourOrder);
    // Both sections exist here because the loops above set keys in each.
    ini.PlaceSectionBefore(kParametersSection, kColorsSection);
    return ini.Save(path, reason);
}

}  // namespace kel
