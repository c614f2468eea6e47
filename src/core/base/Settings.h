#pragma once

#include "core/base/BoardType.h"

#include <QString>

namespace kel {

// The text that marks an absent file name in the settings.
inline const QString kNotUsed = QStringLiteral("Not Used");

// One colour stored as three decimal components "0".."255".
struct ColourTriple {
    QString red, green, blue;
};

// The reading rule of every ON/OFF setting: the text the file holds is kept
// as it is, and a flag reads as the opposite of its default only when that
// text, blanks around it removed and case ignored, is the other word ("OFF"
// for a flag that is on by default, "ON" for one that is off by default). So
// a hand-edited "on" or "On " counts, and a damaged value ("ONX", empty) acts
// like a missing key. Every reader of a flag goes through the accessors of
// Settings below, so the check marks and the code they control agree.
bool FlagIsOn(const QString& text, bool onByDefault);
// The text a flag is written as: "ON" or "OFF".
QString FlagText(bool on);

// The settings state: every value of the settings file's "Parameters" and
// "Colors" sections, held as the text the file stores. Member names are the
// state names the rest of the program uses. Defaults are those of a missing
// key; ExternalEditor's default depends on the host and is set by
// DefaultSettings().
struct Settings {
    // section "Parameters", in file order
    QString ProgramVersion = QStringLiteral("0.00");
    QString CommPort = QStringLiteral("COM1");
    QString ComputerType = BoardTypeCode(BoardType::Kel4810Ans);
    QString ExternalEditor;
    QString CurrentFile = QStringLiteral("Not Used");
    QString OpeningDialogue = QStringLiteral("ON");
    QString WizardQuestion = QStringLiteral("ON");
    QString CaptureFile = QStringLiteral("Not Used");
    QString Quiet = QStringLiteral("OFF");
    QString QuickCompile = QStringLiteral("OFF");
    QString NoCompileDisplay = QStringLiteral("OFF");
    QString WordsDatabase = QStringLiteral("Not Used");
    QString BaudRate = QStringLiteral("9600");
    QString Delay4810 = QStringLiteral("-1");
    QString Delay7731 = QStringLiteral("-1");
    QString Timeout = QStringLiteral("10000");
    QString FontSize = QStringLiteral("10");
    QString FontName = QStringLiteral("Courier New");
    QString FontBold = QStringLiteral("OFF");
    QString CapsLock = QStringLiteral("ON");
    QString TabSpaces = QStringLiteral("0");
    QString ExtraSearchPaths;
    QString RemoteAddress = QStringLiteral("255.255.255.255");
    QString RemotePort = QStringLiteral("4000");
    // kept after the keys above: compare each line's echo with what was sent
    QString EchoCheck = QStringLiteral("ON");
    // write a transcript of every line sent and its reply at each compilation
    QString CompileTranscript = QStringLiteral("OFF");
    // nanoseconds one round of the pacing loop took when the delays were
    // calibrated, so a delay means the same time in every later run; empty
    // (or not a positive number) until a calibration, and each run then
    // times the loop for itself
    QString PacingRound;
    // the editor's own additions: Forth colouring, the line-number gutter and
    // the editor windows of the last run opened again at start
    QString SyntaxColours = QStringLiteral("ON");
    QString LineNumbers = QStringLiteral("ON");
    QString RestoreSession = QStringLiteral("ON");

    // section "Colors"
    ColourTriple TerminalBackground{"0", "0", "0"};
    ColourTriple TerminalForeground{"255", "255", "255"};
    ColourTriple EditorBackground{"255", "255", "0"};
    ColourTriple EditorForeground{"0", "0", "0"};
    ColourTriple ReportBackground{"0", "255", "255"};
    ColourTriple ReportForeground{"0", "0", "0"};

    // The flags, read and set through their one rule (FlagIsOn, FlagText).
    bool OpeningDialogueOn() const { return FlagIsOn(OpeningDialogue, true); }
    bool WizardQuestionOn() const { return FlagIsOn(WizardQuestion, true); }
    bool QuietOn() const { return FlagIsOn(Quiet, false); }
    bool QuickCompileOn() const { return FlagIsOn(QuickCompile, false); }
    bool NoCompileDisplayOn() const { return FlagIsOn(NoCompileDisplay, false); }
    bool FontBoldOn() const { return FlagIsOn(FontBold, false); }
    bool CapsLockOn() const { return FlagIsOn(CapsLock, true); }
    bool EchoCheckOn() const { return FlagIsOn(EchoCheck, true); }
    bool CompileTranscriptOn() const { return FlagIsOn(CompileTranscript, false); }
    bool SyntaxColoursOn() const { return FlagIsOn(SyntaxColours, true); }
    bool LineNumbersOn() const { return FlagIsOn(LineNumbers, true); }
    bool RestoreSessionOn() const { return FlagIsOn(RestoreSession, true); }
    void SetOpeningDialogue(bool on) { OpeningDialogue = FlagText(on); }
    void SetWizardQuestion(bool on) { WizardQuestion = FlagText(on); }
    void SetQuiet(bool on) { Quiet = FlagText(on); }
    void SetQuickCompile(bool on) { QuickCompile = FlagText(on); }
    void SetNoCompileDisplay(bool on) { NoCompileDisplay = FlagText(on); }
    void SetFontBold(bool on) { FontBold = FlagText(on); }
    void SetCapsLock(bool on) { CapsLock = FlagText(on); }
    void SetEchoCheck(bool on) { EchoCheck = FlagText(on); }
    void SetCompileTranscript(bool on) { CompileTranscript = FlagText(on); }
    void SetSyntaxColours(bool on) { SyntaxColours = FlagText(on); }
    void SetLineNumbers(bool on) { LineNumbers = FlagText(on); }
    void SetRestoreSession(bool on) { RestoreSession = FlagText(on); }

    // Derived tests used all over the program.
    bool RemoteMode() const { return CommPort == QLatin1String("COM0"); }
    QString BoardFamily() const { return kel::BoardFamily(ComputerType); }
    // The intercharacter delay of the board type: Delay7731 for a KEL7731,
    // Delay4810 for every other type.
    QString& BoardDelay() { return IsKel7731(ComputerType) ? Delay7731 : Delay4810; }
    const QString& BoardDelay() const { return IsKel7731(ComputerType) ? Delay7731 : Delay4810; }
};

// Numeric value of a settings text as the program uses it: leading blanks
// skipped, then the longest leading number; anything else reads as 0.
double NumericValue(const QString& text);
int IntegerValue(const QString& text);

}  // namespace kel
