#pragma once

namespace kel::kelc {

// Ctrl+C during a run: the first one asks the board to stop (as F2 does in
// the windows); a second one ends the program at once.
void InstallInterruptHandler();
// True once Ctrl+C was pressed; the request is taken (returns true once).
bool TakeInterruptRequest();

}  // namespace kel::kelc
