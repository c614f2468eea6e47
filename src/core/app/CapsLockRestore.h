#pragma once

#include <functional>
#include <optional>

namespace kel {

// The keyboard's Caps Lock as the start-up switches it on and the shut-down
// puts it back. On a Linux desktop the Caps Lock state belongs to the whole
// session, not to one program, so a state switched on at start would stay
// on for every other program after this one ends.
class CapsLockRestore {
public:
    // The keyboard: its state (empty when it cannot be read) and one press
    // and release of the key.
    struct Keyboard {
        std::function<std::optional<bool>()> isOn;
        std::function<void()> press;
    };

    void SetKeyboard(Keyboard keyboard) { keyboard_ = std::move(keyboard); }

    // Start-up: remembers the state found and switches Caps Lock on when it
    // is off. True when a key press was sent.
    bool SwitchOnWhenOff();
    // Shut-down: when the start-up found the state, puts Caps Lock back as
    // it was then (a user who changed it meanwhile has it changed back, as
    // the start found it). True when a key press was sent.
    bool RestoreFoundState();

    std::optional<bool> FoundState() const { return found_; }

private:
    std::optional<bool> Read() const;
    Keyboard keyboard_;
    std::optional<bool> found_;
};

}  // namespace kel
