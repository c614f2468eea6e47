#pragma once

#include "core/prom/TransferHooks.h"

namespace kel {

class Link;

// The two beeps, 0.3 s apart, by which a transfer tells the user it has
// ended (silent when Quiet is on).
void SignalTransferEnd(Link& link);

// The end of a transfer that went through: the progress gives way to the
// complete state, then the two beeps.
void FinishTransfer(Link& link, const TransferHooks& hooks);

}  // namespace kel
