#include "kelc/Interrupt.h"

#include <csignal>

namespace kel::kelc {

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void OnInterrupt(int) {
    interruptRequested = 1;
    // The next Ctrl+C ends the program the usual way.
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void InstallInterruptHandler() {
    std::signal(SIGINT, OnInterrupt);
}

bool TakeInterruptRequest() {
    if (!interruptRequested) return false;
    interruptRequested = 0;
    return true;
}

}  // namespace kel::kelc
