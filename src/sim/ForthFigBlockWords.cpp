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
void Forth::Words::Transfer(Forth& f, std::uint16_t address, std::uint16_t block, bool read) {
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
void Forth::Words::WriteBuffer(Forth& f, std::uint16_t buffer) {
    const std::uint16_t header = f.Cell(buffer);
    if (!(header & kUpdated)) return;
    Transfer(f, static_cast<std::uint16_t>(buffer + 2), header & ~kUpdated, false);
    f.SetCell(buffer, static_cast<std::uint16_t>(header & ~kUpdated));
}

// The data address of the buffer holding the block (an absolute block
// number, OFFSET already added). A block not in a buffer gets the buffer USE
// names, whose changed contents are written back first; read fills it from
// the disc. PREV then names the buffer, USE the other one.
std::uint16_t Forth::Words::BlockBuffer(Forth& f, std::uint16_t block, bool read) {
    if (!ScreenStore::Exists(block)) BadBlock();
    std::uint16_t buffer = IsBuffer(f.Cell(kPrev)) ? f.Cell(kPrev) : kFirstBuffer;
    for (std::uint16_t i = 0; i < kBufferCount; ++i, buffer = NextBuffer(buffer)) {
        if ((f.Cell(buffer) & ~kUpdated) == block) {
            f.SetCell(kPrev, buffer);
            return static_cast<std::uint16_t>(buffer + 2);
        }
    }
    buffer = IsBuffer(f.Cell(kUse)) ? f.Cell(kUse) : kFirstBuffer;
    WriteBuffer(f, buffer);
    f.SetCell(buffer, block);
    if (read) Transfer(f, static_cast<std::uint16_t>(buffer + 2), block, true);
    // The two null bytes after the data end the interpretation of a screen.
    f.SetCell(static_cast<std::uint16_t>(buffer + 2 + kBufferBytes), 0);
    f.SetCell(kPrev, buffer);
    f.SetCell(kUse, NextBuffer(buffer));
    return static_cast<std::uint16_t>(buffer + 2);
}

// LOAD: the screen is the input until its end, ;S or an error. The buffer is
// looked up again before each word, so that words of the screen may use
// other blocks, and --> may move BLK on to the next screen.
void Forth::Words::Load(Forth& f, std::uint16_t screen) {
    if (screen == 0) BadBlock();  // BLK 0 stands for the terminal
    const std::uint16_t savedBlk = f.Cell(kBlk);
    const std::uint16_t savedAddress = f.Cell(kSourceAddress);
    const std::uint16_t savedLength = f.Cell(kSourceLength);
    const std::uint16_t savedIn = f.Cell(kToIn);
    const std::uint16_t savedId = f.Cell(kSourceId);
    const std::string savedWord = f.currentWord_;
    f.SetCell(kBlk, screen);
    f.SetCell(kToIn, 0);
    f.SetCell(kSourceId, 0xFFFF);  // not the link: a ( comment ends with the screen
    ++f.nestedDepth_;
    try {
        while (f.Cell(kBlk) != 0) {
            f.SetCell(
                kSourceAddress,
                BlockBuffer(f, static_cast<std::uint16_t>(f.Cell(kBlk) + f.Cell(kOffset)), true));
            f.SetCell(kSourceLength, kBufferBytes);
            if (!f.InterpretNextToken()) break;
        }
    } catch (...) {
        --f.nestedDepth_;
        f.SetCell(kBlk, savedBlk);
        throw;
    }
    --f.nestedDepth_;
    f.SetCell(kBlk, savedBlk);
    f.SetCell(kSourceAddress, savedAddress);
    f.SetCell(kSourceLength, savedLength);
    f.SetCell(kToIn, savedIn);
    f.SetCell(kSourceId, savedId);
    f.currentWord_ = savedWord;
}

// Message n: with WARNING 0 (the board's default) only its number; otherwise
// line n of the message screens, which begin with screen 4 of drive 0. A
// blank line gives the number too, so that an error never reads empty.
std::string Forth::Words::MessageText(Forth& f, std::int16_t n) {
    if (f.Cell(kWarning) != 0 && n != 0) {
        const int screens = n >= 0 ? n / 16 : -((15 - n) / 16);
        const int line = n - 16 * screens;
        const int block = kMessageScreen + screens;
        if (block < 0) BadBlock();
        const std::uint16_t at = BlockBuffer(f, static_cast<std::uint16_t>(block), true);
        std::string text =
            f.StringAt(static_cast<std::uint16_t>(at + line * kLineBytes), kLineBytes);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) return text;
    }
    return "MSG # " + std::to_string(n);
}

const Forth::Primitive Forth::Words::kFigBlocks[] = {
    {"B/BUF", [](Forth& f) { f.Push(kBufferBytes); }, kFigOnly},
    {"B/SCR", [](Forth& f) { f.Push(1); }, kFigOnly},
    {"C/L", [](Forth& f) { f.Push(kLineBytes); }, kFigOnly},
    {"FIRST", [](Forth& f) { f.Push(kFirstBuffer); }, kFigOnly},
    {"LIMIT", [](Forth& f) { f.Push(kBufferLimit); }, kFigOnly},
    {"BLOCK",
     [](Forth& f) {
         f.Top() = BlockBuffer(f, static_cast<std::uint16_t>(f.Top() + f.Cell(kOffset)), true);
     },
     kFigOnly},
    {"BUFFER", [](Forth& f) { f.Top() = BlockBuffer(f, f.Top(), false); }, kFigOnly},
    {"UPDATE",
     [](Forth& f) {
         const std::uint16_t prev = f.Cell(kPrev);
         if (!IsBuffer(prev) || f.Cell(prev) == kNoBlock) BadBlock();
         f.SetCell(prev, static_cast<std::uint16_t>(f.Cell(prev) | kUpdated));
     },
     kFigOnly},
    {"FLUSH",
     [](Forth& f) {
         for (std::uint16_t b = kFirstBuffer; b < kBufferLimit; b += kBufferSize) WriteBuffer(f, b);
     },
     kFigOnly},
    {"EMPTY-BUFFERS",
     [](Forth& f) {
         for (std::uint16_t a = kFirstBuffer; a < kBufferLimit; ++a) f.memory_[a] = 0;
         for (std::uint16_t b = kFirstBuffer; b < kBufferLimit; b += kBufferSize)
             f.SetCell(b, kNoBlock);
         f.SetCell(kPrev, kFirstBuffer);
         f.SetCell(kUse, kFirstBuffer);
     },
     kFigOnly},
    // ( addr blk f -- ): f true reads the block into addr, false writes it from there.
    {"R/W",
     [](Forth& f) {
         f.Need(3);
         const bool read = f.Pop() != 0;
         const std::uint16_t block = f.Pop(), address = f.Pop();
         Transfer(f, address, block, read);
     },
     kFigOnly},
    {"DR0", [](Forth& f) { f.SetCell(kOffset, 0); }, kFigOnly},
    {"DR1", [](Forth& f) { f.SetCell(kOffset, ScreenStore::kBlocksPerDrive); }, kFigOnly},
    {"LOAD", [](Forth& f) { Load(f, f.Pop()); }, kFigOnly},
    {"-->",
     [](Forth& f) {
         if (f.Cell(kBlk) == 0) FigError(f, kLoadingOnlyError);
         f.SetCell(kToIn, 0);
         f.SetCell(kBlk, static_cast<std::uint16_t>(f.Cell(kBlk) + 1));
     },
     kImmediate | kFigOnly},
};

void Forth::Words::AddFigBlockWords(std::vector<Primitive>& to) {
    Append(to, kFigBlocks);
}

}  // namespace kel::sim
