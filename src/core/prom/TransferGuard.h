#pragma once

#include "core/base/Program.h"

namespace kel {

// While a transfer has the link to itself (the records coming in, a file or
// an image going out), compilations and the words database build must not
// start from a key or menu press seen while events run: they refuse while
// BusyState is Compiling.
class TransferGuard {
public:
    explicit TransferGuard(Program& program) : program_(program), previous_(program.run.BusyState) {
        program_.run.BusyState = BusyState::Compiling;
    }
    ~TransferGuard() { program_.run.BusyState = previous_; }
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

private:
    Program& program_;
    BusyState previous_;
};

}  // namespace kel
