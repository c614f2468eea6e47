#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace kel::sim {

// The simulated board's disc drives for the fig block words: blocks of 1024
// bytes, numbered over both drives (drive 1 starts at kBlocksPerDrive). A
// block never written reads as spaces, as a freshly formatted screen does.
// The store is the board's hardware: it keeps its contents across COLD.
class ScreenStore {
public:
    static constexpr std::size_t kBlockBytes = 1024;
    static constexpr std::uint16_t kBlocksPerDrive = 250;
    static constexpr std::uint16_t kDrives = 2;
    static constexpr std::uint16_t kBlocks = kBlocksPerDrive * kDrives;

    using Block = std::array<std::uint8_t, kBlockBytes>;

    static bool Exists(std::uint16_t block) { return block < kBlocks; }
    // The block's bytes; the caller has checked Exists.
    Block Read(std::uint16_t block) const;
    void Write(std::uint16_t block, const Block& bytes);

private:
    std::map<std::uint16_t, Block> written_;  // only the blocks ever written
};

}  // namespace kel::sim
