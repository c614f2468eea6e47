#pragma once

#include "kelc/ProgressBar.h"

namespace kel::kelc {

class BoardSession;

// A compilation's progress on standard error while it is a terminal: a bar
// over the lines of the include tree with "line n of m" and the time left.
// Report lines and the board's answers are printed above it: the bar leaves
// its line for each and is drawn again with the next line read. When
// standard error is no terminal, the output stays as it was.
class CompileProgressDisplay {
public:
    explicit CompileProgressDisplay(BoardSession& session);
    ~CompileProgressDisplay();
    CompileProgressDisplay(const CompileProgressDisplay&) = delete;
    CompileProgressDisplay& operator=(const CompileProgressDisplay&) = delete;

    // Ends the bar's line.
    void Finish();

private:
    BoardSession& session_;
    ProgressBar bar_;
};

}  // namespace kel::kelc
