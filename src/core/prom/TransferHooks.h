#pragma once

#include <QString>

#include <functional>

namespace kel {

// What the PROM and flash dialogs do while the core runs a transfer. Every
// hook is optional, so the transfers run headless (the command line, tests).
struct TransferHooks {
    // The busy state: the progress label and text shown ("Please wait ...").
    std::function<void()> busy;
    // The progress text changed (an address, a message or a row of marks).
    std::function<void(const QString& text)> progress;
    // How far the transfer has come, in its own units (bytes, addresses).
    std::function<void(qint64 done, qint64 total)> advanced;
    // True while a row of progress marks is narrower than its box; unset,
    // kDefaultProgressMarks marks fit.
    std::function<bool(const QString& marks)> progressFits;
    // The dialog takes the focus back after a compilation.
    std::function<void()> focusDialog;
    // The upload added the format's extension to the file name.
    std::function<void(const QString& fileName)> fileNameChanged;
    // The progress is hidden and the closing OK button shown.
    std::function<void()> finishing;
    // The transfer is complete: the complete label is shown.
    std::function<void()> complete;
    // The dialog closes (a refusal or a cancelled transfer).
    std::function<void()> closeDialog;
    // The user asked to stop (Cancel of the download); looked at after each line.
    std::function<bool()> cancelRequested;
};

inline constexpr int kDefaultProgressMarks = 40;

// One progress mark more: the row grows while one more mark still fits in
// its box, else starts again with one mark.
QString NextProgressMarks(const QString& marks, const TransferHooks& hooks);

// Calls a hook when it is set.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace kel
