#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kel::sim {

// The parts of a board beyond its Forth memory image: the KEL4810F's flash
// memory, which holds the application and survives COLD, and the
// millisecond clock the board's programs read. The board's Forth reaches
// them through its flash and clock words (ForthHardwareWords.cpp).
class BoardHardware {
public:
    static constexpr std::size_t kFlashSize = 32768;
    static constexpr std::uint8_t kErased = 0xFF;

    BoardHardware();

    const std::vector<std::uint8_t>& Flash() const { return flash_; }
    void EraseFlash();
    // Offsets beyond the flash are ignored, as the address lines wrap on no board.
    void ProgramFlash(std::size_t offset, std::uint8_t value);
    std::uint8_t FlashByte(std::size_t offset) const;

    // The flash image file: read in whole (a shorter file leaves the rest
    // erased; a missing one leaves it all erased), written in whole.
    bool LoadFlash(const std::string& path, std::string* error);
    bool SaveFlash(const std::string& path, std::string* error) const;

    // Called after every change of the flash (the program saves the image).
    std::function<void()> onFlashChanged;
    // Milliseconds on a monotonic clock; a steady clock unless a test sets one.
    std::function<std::uint64_t()> clock;
    std::uint64_t Milliseconds() const;

private:
    std::vector<std::uint8_t> flash_;
};

}  // namespace kel::sim
