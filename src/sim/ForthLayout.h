#pragma once

#include <cstdint>

// Where the simulated Forth keeps its own things in the 64 KiB image. The low
// system area and the kernel dictionary stay clear of the addresses the host
// program itself writes (the KEL7731 initialisation stores at 081E and 0820
// hex and blanks A000 to B3FF; the upload sequence of the KEL4810 stores at
// FD14 hex), and of the user dictionaries at 8000 and 8800 hex.
namespace kel::sim::layout {

constexpr std::uint16_t kTokenLimit = 0x0400;  // code field values below are primitives

constexpr std::uint16_t kBase = 0x0900;
constexpr std::uint16_t kState = 0x0902;
constexpr std::uint16_t kToIn = 0x0904;
constexpr std::uint16_t kDp = 0x0906;
constexpr std::uint16_t kContext = 0x0908;
constexpr std::uint16_t kCurrent = 0x090A;
constexpr std::uint16_t kForthHead = 0x090C;  // newest name field of the FORTH vocabulary
constexpr std::uint16_t kHld = 0x090E;
constexpr std::uint16_t kSourceAddress = 0x0910;
constexpr std::uint16_t kSourceLength = 0x0912;
constexpr std::uint16_t kLast = 0x0914;  // name field of the word being defined
constexpr std::uint16_t kSpan = 0x0916;
constexpr std::uint16_t kDpl = 0x0918;
constexpr std::uint16_t kSourceId = 0x091A;
constexpr std::uint16_t kDate = 0x091C;       // ddmm.yy as a double, set by NOW
constexpr std::uint16_t kTime = 0x0920;       // hhmm.ss as a double, set by HRS
constexpr std::uint16_t kClockDate = 0x0924;  // written to the clock by W!
constexpr std::uint16_t kClockTime = 0x0928;
// The search order: its first entry is CONTEXT (so programs that store into
// CONTEXT keep working), the others follow here.
constexpr std::uint16_t kOrderCount = 0x092C;
constexpr std::uint16_t kOrderRest = 0x092E;  // entries 2 to 8
constexpr std::size_t kOrderLimit = 8;
constexpr std::uint16_t kWordlistLink = 0x093C;  // newest wordlist made by WORDLIST
constexpr std::uint16_t kCatchReturn = 0x093E;   // threaded code: the end of CATCH

// The user area of the fig boards starts with the variables above; n USER
// gives kUserArea + n, and offsets from kFreeUserOffset up are the program's.
constexpr std::uint16_t kUserArea = 0x0900;
constexpr std::uint16_t kS0 = 0x0940;
constexpr std::uint16_t kR0 = 0x0942;
constexpr std::uint16_t kFigTib = 0x0944;  // fig's TIB: a variable holding the buffer's address
constexpr std::uint16_t kWidth = 0x0946;
constexpr std::uint16_t kWarning = 0x0948;
constexpr std::uint16_t kFence = 0x094A;  // FORGET leaves the words below it
constexpr std::uint16_t kBlk = 0x094C;
constexpr std::uint16_t kOut = 0x094E;  // characters sent since the last line end
constexpr std::uint16_t kScr = 0x0950;
constexpr std::uint16_t kOffset = 0x0952;
constexpr std::uint16_t kFld = 0x0954;
constexpr std::uint16_t kCsp = 0x0956;
constexpr std::uint16_t kRNumber = 0x0958;    // R#
constexpr std::uint16_t kNumberTib = 0x095A;  // #TIB
constexpr std::uint16_t kPrev = 0x095C;
constexpr std::uint16_t kUse = 0x095E;
constexpr std::uint16_t kFreeUserOffset = 0x0060;

// fig's origin area (+ORIGIN): the cold-start values of the user variables
// from offset 0C hex on; the cells before stay 0, so that executing address
// 0 stops with an error.
constexpr std::uint16_t kOrigin = 0x0000;

// SP@ and RP@ copy the stacks here, top first at the lowest address, so
// that fig programs can read them through the address they leave.
constexpr std::uint16_t kDataStackImageEnd = 0x0600;    // the value of S0
constexpr std::uint16_t kReturnStackImageEnd = 0x0800;  // the value of R0

constexpr std::uint16_t kTib = 0x0A00;
constexpr std::uint16_t kTibSize = 0x0100;
constexpr std::uint16_t kWordBuffer = 0x0B00;
constexpr std::uint16_t kHoldStart = 0x0C00;
constexpr std::uint16_t kPad = 0x0D00;            // the hold area ends where PAD begins
constexpr std::uint16_t kStringBuffers = 0x0E00;  // two buffers of 256 bytes for S" at the prompt
constexpr std::uint16_t kKernelStart = 0x1000;
constexpr std::uint16_t kKernelEnd = 0x5000;
// ALLOCATE, FREE and RESIZE take their blocks from here.
constexpr std::uint16_t kHeapStart = 0x5000;
constexpr std::uint16_t kHeapEnd = 0x8000;
// The fig boards have no ALLOCATE: their two disc buffers (a cell of block
// number and update bit, 1024 bytes, two null bytes) lie in that area.
constexpr std::uint16_t kFirstBuffer = 0x7000;
constexpr std::uint16_t kBufferBytes = 1024;
constexpr std::uint16_t kBufferSize = kBufferBytes + 4;
constexpr std::uint16_t kBufferCount = 2;
constexpr std::uint16_t kBufferLimit = kFirstBuffer + kBufferCount * kBufferSize;

constexpr unsigned kImmediateFlag = 0x80;
constexpr unsigned kSmudgeFlag = 0x40;
constexpr unsigned kLengthMask = 0x1F;

constexpr std::size_t kStackCells = 256;
constexpr std::size_t kReturnStackCells = 256;

}  // namespace kel::sim::layout
