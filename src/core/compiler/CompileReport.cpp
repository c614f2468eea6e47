/*
 * Keeps the report lines, announces each change by a signal, and turns a report line into an
 * editor selection: ReportLineNumber gives the number, WholeLineSelection its offsets.
 */
#include "core/compiler/CompileReport.h"

#include "core/compiler/SourceText.h"

namespace kel {

void CompileReport::AddReportLine(const QString& text) {
    lines_ << TrimSpaces(text);
    // Emitted after the append, so a slot that calls LastReportLine already sees this line.
    Q_EMIT lineAdded(lines_.last());
}

void CompileReport::ResetReport() {
    lines_.clear();
    Q_EMIT reportReset();
}

int ReportLineNumber(const QString& reportLine) {
    const int at = reportLine.indexOf(QLatin1String("line "));
    if (at < 0) return 0;
    int number = 0;
    for (int i = at + 5; i < reportLine.size() && reportLine.at(i).isDigit(); ++i) {
        number = number * 10 + reportLine.at(i).digitValue();
        if (number > 1000000) break;
    }
    return number;
}

TextSelection WholeLineSelection(const QString& text, int lineNumber) {
    int start = 0;
    for (int feeds = 0; feeds < lineNumber - 1; ++feeds) {
        const int feed = text.indexOf(QLatin1Char('\n'), start);
        if (feed < 0) {
            start = text.size();
            break;
        }
        start = feed + 1;
    }
    const int next = text.indexOf(QLatin1Char('\n'), start);
    const int end = next < 0 ? text.size() : next + 1;
    return {start, end - start};
}

}  // namespace kel
