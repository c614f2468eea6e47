#pragma once

#include <functional>

namespace kel {

// "Let window events run": the long sequential operations (compiling,
// transfers, waits) call this at their chosen points. The GUI installs
// QCoreApplication::processEvents; headless runs and tests install a no-op or
// a callback of their own. Code that runs after a yield must not assume that
// a window it held still exists.
using YieldHook = std::function<void()>;

inline void RunYield(const YieldHook& hook) {
    if (hook) hook();
}

}  // namespace kel
