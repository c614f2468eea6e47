// fig-FORTH's block words over the board's simulated discs (ScreenStore)
// and its two disc buffers: BLOCK, BUFFER, UPDATE, FLUSH, LOAD, -->, and the
// message screens that MESSAGE and ERROR read.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <string>

namespace kel::sim {

using namespace layout;

namespace {

constexpr std::uint16_t kUpdated = 0x8000;  // in a buffer's header: written to since read
constexpr std::uint16_t kNoBlock = 0x7FFF;  // the header of an empty buffer
constexpr std::uint16_t kLineBytes = 64;    // C/L
constexpr std::uint16_t kMessageScreen = 4;

bool IsBuffer(std::uint16_t a) {
    return a >= kFirstBuffer && a < kBufferLimit && (a - kFirstBuffer) % kBufferSize == 0;
}

std::uint16_t NextBuffer(std::uint16_t a) {
    a = static_cast<std::uint16_t>(a + kBufferSize);
    return a >= kBufferLimit ? kFirstBuffer : a;
}

[[noreturn]] void BadBlock() {
    throw ForthError{-35, "invalid block number"};
}

// fig's number of the error --> reports outside LOAD.
constexpr int kLoadingOnlyError = 22;

}  // namespace

// Copies one block between the image and the disc; read is true from disc.
void Forth::Words::transfer(Forth& f, std::uint16_t address, std::uint16_t block, bool read) {
    if (!ScreenStore::Exists(block)) BadBlock();
    if (read) {
        const ScreenStore::Block bytes = f.screens_.Read(block);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            f.memory_[static_cast<std::uint16_t>(address + i)] = bytes[i];
    } else {
        ScreenStore::Block bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = f.memory_[static_cast<std::uint16_t>(address + i)];
        f.screens_.Write(block, bytes);
    }
}

// Writes a changed buffer back to its block and marks it unchanged.
void Forth::Words::writeBuffer(Forth& f, std::uint16_t buffer) {
    const std::uint16_t header = f.cell(buffer);
    if (!(header & kUpdated)) return;
    transfer(f, static_cast<std::uint16_t>(buffer + 2), header & ~kUpdated, false);
    f.setCell(buffer, static_cast<std::uint16_t>(header & ~kUpdated));
}

// The data address of the buffer holding the block (an absolute block
// number, OFFSET already added). A block not in a buffer gets the buffer USE
// names, whose changed contents are written back first; read fills it from
// the disc. PREV then names the buffer, USE the other one.
std::uint16_t Forth::Words::blockBuffer(Forth& f, std::uint16_t block, bool read) {
    if (!ScreenStore::Exists(block)) BadBlock();
    std::uint16_t buffer = IsBuffer(f.cell(kPrev)) ? f.cell(kPrev) : kFirstBuffer;
    for (std::uint16_t i = 0; i < kBufferCount; ++i, buffer = NextBuffer(buffer)) {
        if ((f.cell(buffer) & ~kUpdated) == block) {
            f.setCell(kPrev, buffer);
            return static_cast<std::uint16_t>(buffer + 2);
        }
    }
    buffer = IsBuffer(f.cell(kUse)) ? f.cell(kUse) : kFirstBuffer;
    writeBuffer(f, buffer);
    f.setCell(buffer, block);
    if (read) transfer(f, static_cast<std::uint16_t>(buffer + 2), block, true);
    // The two null bytes after the data end the interpretation of a screen.
    f.setCell(static_cast<std::uint16_t>(buffer + 2 + kBufferBytes), 0);
    f.setCell(kPrev, buffer);
    f.setCell(kUse, NextBuffer(buffer));
    return static_cast<std::uint16_t>(buffer + 2);
}

// LOAD: the screen is the input until its end, ;S or an error. The buffer is
// looked up again before each word, so that words of the screen may use
// other blocks, and --> may move BLK on to the next screen.
void Forth::Words::load(Forth& f, std::uint16_t screen) {
    if (screen == 0) BadBlock();  // BLK 0 stands for the terminal
    const std::uint16_t savedBlk = f.cell(kBlk);
    const std::uint16_t savedAddress = f.cell(kSourceAddress);
    const std::uint16_t savedLength = f.cell(kSourceLength);
    const std::uint16_t savedIn = f.cell(kToIn);
    const std::uint16_t savedId = f.cell(kSourceId);
    const std::string savedWord = f.currentWord_;
    f.setCell(kBlk, screen);
    f.setCell(kToIn, 0);
    f.setCell(kSourceId, 0xFFFF);  // not the link: a ( comment ends with the screen
    ++f.nestedDepth_;
    try {
        while (f.cell(kBlk) != 0) {
            f.setCell(
                kSourceAddress,
                blockBuffer(f, static_cast<std::uint16_t>(f.cell(kBlk) + f.cell(kOffset)), true));
            f.setCell(kSourceLength, kBufferBytes);
            if (!f.interpretNextToken()) break;
        }
    } catch (...) {
        --f.nestedDepth_;
        f.setCell(kBlk, savedBlk);
        throw;
    }
    --f.nestedDepth_;
    f.setCell(kBlk, savedBlk);
    f.setCell(kSourceAddress, savedAddress);
    f.setCell(kSourceLength, savedLength);
    f.setCell(kToIn, savedIn);
    f.setCell(kSourceId, savedId);
    f.currentWord_ = savedWord;
}

// Message n: with WARNING 0 (the board's default) only its number; otherwise
// line n of the message screens, which begin with screen 4 of drive 0. A
// blank line gives the number too, so that an error never reads empty.
std::string Forth::Words::messageText(Forth& f, std::int16_t n) {
    if (f.cell(kWarning) != 0 && n != 0) {
        const int screens = n >= 0 ? n / 16 : -((15 - n) / 16);
        const int line = n - 16 * screens;
        const int block = kMessageScreen + screens;
        if (block < 0) BadBlock();
        const std::uint16_t at = blockBuffer(f, static_cast<std::uint16_t>(block), true);
        std::string text =
            f.stringAt(static_cast<std::uint16_t>(at + line * kLineBytes), kLineBytes);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) return text;
    }
    return "MSG # " + std::to_string(n);
}

const Forth::Primitive Forth::Words::kFigBlocks[] = {
    {"B/BUF", [](Forth& f) { f.push(kBufferBytes); }, kFigOnly},
    {"B/SCR", [](Forth& f) { f.push(1); }, kFigOnly},
    {"C/L", [](Forth& f) { f.push(kLineBytes); }, kFigOnly},
    {"FIRST", [](Forth& f) { f.push(kFirstBuffer); }, kFigOnly},
    {"LIMIT", [](Forth& f) { f.push(kBufferLimit); }, kFigOnly},
    {"BLOCK",
     [](Forth& f) {
         f.top() = blockBuffer(f, static_cast<std::uint16_t>(f.top() + f.cell(kOffset)), true);
     },
     kFigOnly},
    {"BUFFER", [](Forth& f) { f.top() = blockBuffer(f, f.top(), false); }, kFigOnly},
    {"UPDATE",
     [](Forth& f) {
         const std::uint16_t prev = f.cell(kPrev);
         if (!IsBuffer(prev) || f.cell(prev) == kNoBlock) BadBlock();
         f.setCell(prev, static_cast<std::uint16_t>(f.cell(prev) | kUpdated));
     },
     kFigOnly},
    {"FLUSH",
     [](Forth& f) {
         for (std::uint16_t b = kFirstBuffer; b < kBufferLimit; b += kBufferSize) writeBuffer(f, b);
     },
     kFigOnly},
    {"EMPTY-BUFFERS",
     [](Forth& f) {
         for (std::uint16_t a = kFirstBuffer; a < kBufferLimit; ++a) f.memory_[a] = 0;
         for (std::uint16_t b = kFirstBuffer; b < kBufferLimit; b += kBufferSize)
             f.setCell(b, kNoBlock);
         f.setCell(kPrev, kFirstBuffer);
         f.setCell(kUse, kFirstBuffer);
     },
     kFigOnly},
    // ( addr blk f -- ): f true reads the block into addr, false writes it from there.
    {"R/W",
     [](Forth& f) {
         f.need(3);
         const bool read = f.pop() != 0;
         const std::uint16_t block = f.pop(), address = f.pop();
         transfer(f, address, block, read);
     },
     kFigOnly},
    {"DR0", [](Forth& f) { f.setCell(kOffset, 0); }, kFigOnly},
    {"DR1", [](Forth& f) { f.setCell(kOffset, ScreenStore::kBlocksPerDrive); }, kFigOnly},
    {"LOAD", [](Forth& f) { load(f, f.pop()); }, kFigOnly},
    {"-->",
     [](Forth& f) {
         if (f.cell(kBlk) == 0) figError(f, kLoadingOnlyError);
         f.setCell(kToIn, 0);
         f.setCell(kBlk, static_cast<std::uint16_t>(f.cell(kBlk) + 1));
     },
     kImmediate | kFigOnly},
};

void Forth::Words::AddFigBlockWords(std::vector<Primitive>& to) {
    Append(to, kFigBlocks);
}

}  // namespace kel::sim
