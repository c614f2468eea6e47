/*
 * Remembers the Caps Lock state found at start-up, then compares it with the current one at
 * shut-down and presses the key only when they differ.
 */
#include "core/app/CapsLockRestore.h"

namespace kel {

std::optional<bool> CapsLockRestore::Read() const {
    return keyboard_.isOn ? keyboard_.isOn() : std::nullopt;
}

bool CapsLockRestore::SwitchOnWhenOff() {
    found_ = Read();
    if (!found_ || *found_ || !keyboard_.press) return false;
    keyboard_.press();
    return true;
}

bool CapsLockRestore::RestoreFoundState() {
    if (!found_) return false;
    const bool found = *found_;
    // Forgotten before the second reading, so a repeated call presses nothing.
    found_.reset();
    const std::optional<bool> now = Read();
    if (!now || *now == found || !keyboard_.press) return false;
    keyboard_.press();
    return true;
}

}  // namespace kel
