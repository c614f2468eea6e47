#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace kel {

// The compilation report: the program's only running record. The compile
// engine adds lines; the report window, the command line and the printing
// read them. Emptied only at the start of a compilation.
class CompileReport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QStringList& Lines() const { return lines_; }
    bool IsEmpty() const { return lines_.isEmpty(); }
    // The line the error jump reads: the last one added.
    QString LastReportLine() const { return lines_.isEmpty() ? QString() : lines_.last(); }

    // Appends a line, trimmed of spaces at both ends.
    void AddReportLine(const QString& text);
    void ResetReport();

Q_SIGNALS:
    void lineAdded(const QString& line);
    void reportReset();

private:
    QStringList lines_;
};

// The source line number a report line names: the decimal number after its
// first "line " (0 when there is none).
int ReportLineNumber(const QString& reportLine);

// The selection of line n (1-based) of an editor text, line end included:
// start offset and length.
struct TextSelection {
    int start = 0;
    int length = 0;
};
TextSelection WholeLineSelection(const QString& text, int lineNumber);

}  // namespace kel
