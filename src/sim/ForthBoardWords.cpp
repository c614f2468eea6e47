// The board's commands that the initialisation line and the upload
// sequence send (COLD, ABORT, QUIT, NOW, HRS, W!, START, IBM, DIS), the
// clock they set, and ENVIRONMENT?.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <string>

namespace kel::sim {

using namespace layout;

void Forth::Words::SetClock(Forth& f, std::uint16_t at) {
    const std::uint32_t d = f.PopDouble();
    f.SetCell(at, static_cast<std::uint16_t>(d >> 16));
    f.SetCell(static_cast<std::uint16_t>(at + 2), static_cast<std::uint16_t>(d));
}

// Board commands of the initialisation line and the upload sequence.
const Forth::Primitive Forth::Words::kBoardCommands[] = {
    {"COLD",
     [](Forth& f) {
         const std::string pending = f.output_;
         f.Cold();
         f.output_ = pending;
         throw LineAbandoned{};
     }},
    // Caught by CATCH as -1; otherwise the line ends quietly with empty stacks.
    {"ABORT",
     [](Forth&) {
         throw ForthError{-1, "aborted"};
     }},
    {"QUIT",
     [](Forth& f) {
         f.SetCell(kState, 0);
         f.defining_ = false;
         throw LineAbandoned{};
     }},
    {"NOW", [](Forth& f) { SetClock(f, kDate); }},
    {"HRS", [](Forth& f) { SetClock(f, kTime); }},
    {"W!",
     [](Forth& f) {
         // Writes the date and time given by NOW and HRS into the board's clock.
         for (int i = 0; i < 4; ++i) {
             f.memory_[kClockDate + i] = f.memory_[kDate + i];
             f.memory_[kClockTime + i] = f.memory_[kTime + i];
         }
     }},
    {"TIME&DATE",
     [](Forth& f) {
         const std::uint32_t date =
             static_cast<std::uint32_t>(f.Cell(kClockDate)) << 16 | f.Cell(kClockDate + 2);
         const std::uint32_t time =
             static_cast<std::uint32_t>(f.Cell(kClockTime)) << 16 | f.Cell(kClockTime + 2);
         f.Push(static_cast<std::uint16_t>(time % 100));
         f.Push(static_cast<std::uint16_t>(time / 100 % 100));
         f.Push(static_cast<std::uint16_t>(time / 10000));
         f.Push(static_cast<std::uint16_t>(date / 10000));
         f.Push(static_cast<std::uint16_t>(date / 100 % 100));
         const unsigned year = date % 100;  // the PC sends years from 1984 on
         f.Push(static_cast<std::uint16_t>(year < 84 ? 2000 + year : 1900 + year));
     }},
    {"START", [](Forth&) {}},
    {"IBM", [](Forth&) {}},
    {"DIS", [](Forth&) {}},
    // Answers the queries about the floating-point word set; nothing else is known.
    {"ENVIRONMENT?",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         const std::string query = f.StringAt(a, n);
         if (query == "FLOATING") {
             f.Push(0xFFFF);
             f.Push(0xFFFF);
         } else if (query == "FLOATING-STACK") {
             f.Push(static_cast<std::uint16_t>(kStackCells));
             f.Push(0xFFFF);
         } else {
             f.Push(0);
         }
     }},
};

void Forth::Words::AddBoardWords(std::vector<Primitive>& to) {
    Append(to, kBoardCommands);
}

}  // namespace kel::sim
