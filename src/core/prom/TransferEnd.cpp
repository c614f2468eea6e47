#include "core/prom/TransferEnd.h"

#include "core/link/Link.h"

namespace kel {

void SignalTransferEnd(Link& link) {
    link.BeepUnlessQuiet();
    link.Pause(0.3);
    link.BeepUnlessQuiet();
}

void FinishTransfer(Link& link, const TransferHooks& hooks) {
    CallHook(hooks.finishing);
    CallHook(hooks.complete);
    SignalTransferEnd(link);
}

}  // namespace kel
