// The words through which the board's Forth reaches its hardware beyond
// memory: the flash memory of the KEL4810F and the millisecond clock. The
// re-flash receiver #REFLASH.KEL is written with them.
#include "sim/Forth.h"

#include "sim/ForthWordTables.h"

namespace kel::sim {

const Forth::Primitive Forth::Words::kHardware[] = {
    // ( -- u ) milliseconds, low 16 bits: differences of two readings are
    // right for intervals up to a minute.
    {"TICKS",
     [](Forth& f) { f.Push(static_cast<std::uint16_t>(f.hardware_.Milliseconds())); }},
    // ( -- u ) bytes of flash memory.
    {"FLASH-SIZE",
     [](Forth& f) { f.Push(static_cast<std::uint16_t>(BoardHardware::kFlashSize)); }},
    // ( -- ) every byte of the flash back to FF.
    {"FLASH-ERASE", [](Forth& f) { f.hardware_.EraseFlash(); }},
    // ( c offset -- ) programs one byte of the flash.
    {"FLASH-C!",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t offset = f.Pop();
         f.hardware_.ProgramFlash(offset, static_cast<std::uint8_t>(f.Pop()));
     }},
    // ( offset -- c ) reads one byte of the flash.
    {"FLASH-C@", [](Forth& f) { f.Top() = f.hardware_.FlashByte(f.Top()); }},
};

void Forth::Words::AddHardwareWords(std::vector<Primitive>& to) {
    Append(to, kHardware);
}

}  // namespace kel::sim
