#include "sim/BoardFiles.h"

#include <cstdio>

namespace kel::sim {

BoardFiles::BoardFiles(Board& board, BoardLink& link, Names names, QObject* parent)
    : QObject(parent), board_(board), link_(link), names_(std::move(names)) {
    // A re-flash programs one byte at a time: the image is saved once the
    // bytes stop coming for a moment, not after each of them.
    flashSave_.setSingleShot(true);
    flashSave_.setInterval(50);
    connect(&flashSave_, &QTimer::timeout, this, &BoardFiles::SaveFlash);
}

BoardFiles::~BoardFiles() {
    Finish();
}

bool BoardFiles::Open(std::string* error) {
    BoardHardware& hardware = board_.Machine().Hardware();
    if (!names_.flash.empty()) {
        if (!hardware.LoadFlash(names_.flash, error)) return false;
        hardware.onFlashChanged = [this] {
            flashChanged_ = true;
            flashSave_.start();
        };
        // The file exists from the start, so a test or script can read it.
        flashChanged_ = true;
        SaveFlash();
        if (flashChanged_) {
            if (error) *error = names_.flash + ": cannot be written";
            return false;
        }
    }
    if (!names_.record.empty()) {
        record_.setFileName(QString::fromStdString(names_.record));
        if (!record_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            if (error) *error = names_.record + ": " + record_.errorString().toStdString();
            return false;
        }
        link_.onReceived = [this](const QByteArray& bytes) { record_.write(bytes); };
    }
    return true;
}

void BoardFiles::SaveFlash() {
    if (!flashChanged_) return;
    std::string error;
    if (board_.Machine().Hardware().SaveFlash(names_.flash, &error))
        flashChanged_ = false;
    else
        std::fprintf(stderr, "kelsim: %s\n", error.c_str());
}

void BoardFiles::Finish() {
    if (finished_) return;
    finished_ = true;
    flashSave_.stop();
    if (!names_.flash.empty()) SaveFlash();
    board_.Machine().Hardware().onFlashChanged = nullptr;
    link_.onReceived = nullptr;
    record_.close();
    if (names_.memoryDump.empty()) return;
    QByteArray image(65536, '\0');
    // Cells are big-endian: the high byte of the cell at a is the byte at a.
    for (int a = 0; a < 65536; ++a)
        image[a] = static_cast<char>(board_.Machine().Cell(static_cast<std::uint16_t>(a)) >> 8);
    QFile dump(QString::fromStdString(names_.memoryDump));
    if (!dump.open(QIODevice::WriteOnly | QIODevice::Truncate) || dump.write(image) != image.size())
        std::fprintf(stderr, "kelsim: %s: cannot be written\n", names_.memoryDump.c_str());
}

}  // namespace kel::sim
