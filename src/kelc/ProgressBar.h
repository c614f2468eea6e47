#pragma once

#include <QString>

namespace kel::kelc {

// A transfer's progress on standard error: a bar redrawn in place when
// standard error is a terminal, else a line at every tenth of the way (so
// logs stay short).
class ProgressBar {
public:
    ProgressBar(QString what, bool terminal);
    ~ProgressBar();

    void Show(qint64 done, qint64 total);
    // The same with a text after the bar ("line 12 of 200, 0:41 left"); a
    // terminal's bar is redrawn whenever that text changes.
    void Show(qint64 done, qint64 total, const QString& detail);
    // Takes a terminal's bar off its line, so other output can be printed
    // there; the next Show draws it again.
    void Clear();
    // Ends the bar's line (a terminal's bar is left at its last state).
    void Finish();

    // The bar's text for a fraction of the way, without the carriage return.
    static QString BarText(const QString& what, qint64 done, qint64 total);

private:
    QString what_;
    bool terminal_;
    bool shown_ = false;
    int lastTenth_ = -1;
    int lastPercent_ = -1;
    QString lastDetail_;
};

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

}  // namespace kel::kelc
