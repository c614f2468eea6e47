/*
 * Holds a flash image in memory, moves it between memory and a file, and tells the time in
 * milliseconds. Erasing and programming alter the memory copy and then call the change callback,
 * while LoadFlash replaces the bytes without calling it. File failures return false and, when the
 * caller passed a string, a reason that begins with a path.
 */
#include "sim/BoardHardware.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kel::sim {

BoardHardware::BoardHardware() : flash_(kFlashSize, kErased) {}

void BoardHardware::EraseFlash() {
    std::fill(flash_.begin(), flash_.end(), kErased);
    if (onFlashChanged) onFlashChanged();
}

void BoardHardware::ProgramFlash(std::size_t offset, std::uint8_t value) {
    if (offset >= flash_.size()) return;
    flash_[offset] = value;
    if (onFlashChanged) onFlashChanged();
}

std::uint8_t BoardHardware::FlashByte(std::size_t offset) const {
    return offset < flash_.size() ? flash_[offset] : kErased;
}

bool BoardHardware::LoadFlash(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return true;  // a new board: all erased
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    // The file is read whole before flash_ is touched, so one that is too large leaves the old
    // image as it was.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > flash_.size()) {
        if (error) *error = path + ": larger than the flash memory (32768 bytes)";
        return false;
    }
    std::fill(flash_.begin(), flash_.end(), kErased);
    for (std::size_t i = 0; i < bytes.size(); ++i) flash_[i] = static_cast<std::uint8_t>(bytes[i]);
    return true;
}

bool BoardHardware::SaveFlash(const std::string& path, std::string* error) const {
    // Written beside and renamed, so a reader never sees half an image.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(flash_.data()),
                  static_cast<std::streamsize>(flash_.size()));
        // Forces buffered bytes out, so a full disk is noticed here and the old image is not
        // replaced.
        out.flush();
        if (!out) {
            if (error) *error = temporary + ": " + std::strerror(errno);
            return false;
        }
    }
    // The stream was closed at the end of the block above, so the rename acts on a finished file.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::uint64_t BoardHardware::Milliseconds() const {
    if (clock) return clock();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace kel::sim
