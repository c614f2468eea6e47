#pragma once

#include <QString>

namespace kel {

// The text that marks an absent file name in the settings.
inline const QString kNotUsed = QStringLiteral("Not Used");

// One colour stored as three decimal components "0".."255".
struct ColourTriple {
    QString red, green, blue;
};

// The settings state: every value of the settings file's "Parameters" and
// "Colors" sections, held as the text the file stores. Member names are the
// state names the rest of the program uses. Defaults are those of a missing
// key; ExternalEditor's default depends on the host and is set by
// DefaultSettings().
struct Settings {
    // section "Parameters", in file order
    QString ProgramVersion = QStringLiteral("0.00");
    QString CommPort = QStringLiteral("COM1");
    QString ComputerType = QStringLiteral("4810ANS");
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

    // section "Colors"
    ColourTriple TerminalBackground{"0", "0", "0"};
    ColourTriple TerminalForeground{"255", "255", "255"};
    ColourTriple EditorBackground{"255", "255", "0"};
    ColourTriple EditorForeground{"0", "0", "0"};
    ColourTriple ReportBackground{"0", "255", "255"};
    ColourTriple ReportForeground{"0", "0", "0"};

    // Derived tests used all over the program.
    bool RemoteMode() const { return CommPort == QLatin1String("COM0"); }
    QString BoardFamily() const { return ComputerType.left(4); }
};

// Numeric value of a settings text as the program uses it: leading blanks
// skipped, then the longest leading number; anything else reads as 0.
double NumericValue(const QString& text);
int IntegerValue(const QString& text);

}  // namespace kel
