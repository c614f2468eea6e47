// The dictionary: headers, the search through the wordlists of the search
// order, the listing of every word, and compiling into a definition.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"

#include <algorithm>
#include <cctype>

namespace kel::sim {

using namespace layout;
using namespace values;

// A header is a count byte, the characters, a link cell and the code field. For DUP at 0x4000 the
// characters take 0x4001 to 0x4003, the link is at 0x4004 and the code field at 0x4006, which is
// the value returned. The caller compiles the body after it.
std::uint16_t Forth::CreateHeader(std::string_view name, std::uint16_t code) {
    if (name.empty()) throw ForthError{"missing name"};
    if (name.size() > kLengthMask) throw ForthError{"name too long"};
    // An existing name is only reported. The new word is found before an older one in the same
    // wordlist, because it becomes the head of the chain.
    if (FindName(name, nullptr)) {
        TypeText(name);
        TypeText(" NOT UNIQUE ");
    }
    const std::uint16_t nfa = Here();
    CommaByte(static_cast<std::uint8_t>(name.size()));
    for (char c : name) CommaByte(static_cast<std::uint8_t>(c));
    const std::uint16_t head = Cell(kCurrent);
    // The old head has to be copied into the link before SetCell replaces it below, or the older
    // words would be lost.
    Comma(Cell(head));
    Comma(code);
    SetCell(head, nfa);
    SetCell(kLast, nfa);
    return static_cast<std::uint16_t>(Here() - 2);
}

// The first wordlist that has the name wins, so entries early in the search order hide later ones.
std::optional<std::uint16_t> Forth::FindName(std::string_view name, bool* immediate) const {
    const std::size_t count = OrderCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto xt = FindInWordlist(name, OrderEntry(i), immediate)) return xt;
    }
    // fig-Forth looks in CURRENT after CONTEXT.
    if (!TickGivesCodeField(type_) && count > 0 && Cell(kCurrent) != OrderEntry(0))
        return FindInWordlist(name, Cell(kCurrent), immediate);
    return std::nullopt;
}

std::optional<std::uint16_t> Forth::FindInWordlist(std::string_view name, std::uint16_t wid,
                                                   bool* immediate) const {
    if (name.empty() || name.size() > kLengthMask) return std::nullopt;
    std::uint16_t nfa = Cell(wid);
    // A forget line may leave a chain of any shape; a bounded walk cannot hang.
    for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
        const std::uint8_t count = memory_[nfa];
        const std::size_t length = count & kLengthMask;
        // The length is stored without the flag bits, so it is masked before comparing; smudged
        // words are passed over as if absent.
        if (!(count & kSmudgeFlag) && length == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < length && same; ++i) {
                // Case is ignored. The casts keep the address within 16 bits and give toupper the
                // non-negative argument it requires.
                same = std::toupper(memory_[static_cast<std::uint16_t>(nfa + 1 + i)]) ==
                       std::toupper(static_cast<unsigned char>(name[i]));
            }
            if (same) {
                if (immediate) *immediate = (count & kImmediateFlag) != 0;
                return NameToCodeField(nfa);
            }
        }
        nfa = Cell(static_cast<std::uint16_t>(nfa + 1 + length));
    }
    return std::nullopt;
}

// The first entry of the search order is CONTEXT; a count of 0 searches nothing.
std::size_t Forth::OrderCount() const {
    // The count is an ordinary memory cell, so it is limited here before callers use it to index
    // the order.
    return std::min<std::size_t>(Cell(kOrderCount), kOrderLimit);
}

std::uint16_t Forth::OrderEntry(std::size_t i) const {
    // The rest of the order is a separate row of cells: entry 1 is at kOrderRest, entry 2 at
    // kOrderRest + 2.
    return i == 0 ? Cell(kContext) : Cell(static_cast<std::uint16_t>(kOrderRest + 2 * (i - 1)));
}

void Forth::SetOrderEntry(std::size_t i, std::uint16_t wid) {
    SetCell(i == 0 ? kContext : static_cast<std::uint16_t>(kOrderRest + 2 * (i - 1)), wid);
}

// FORTH-WORDLIST and every wordlist made by WORDLIST, newest first.
std::vector<std::uint16_t> Forth::AllWordlists() const {
    std::vector<std::uint16_t> out;
    // Each wordlist keeps its newest word in its first cell and the link to the next wordlist in
    // its second, at wid + 2. The size limit ends the walk if the links form a loop.
    for (std::uint16_t wid = Cell(kWordlistLink); wid != 0 && out.size() < 1000;
         wid = Cell(static_cast<std::uint16_t>(wid + 2)))
        out.push_back(wid);
    out.push_back(kForthHead);
    return out;
}

std::vector<Forth::DictionaryEntry> Forth::Dictionary() const {
    std::vector<DictionaryEntry> newestFirst;
    for (std::uint16_t wid : AllWordlists()) {
        std::uint16_t nfa = Cell(wid);
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            const std::uint8_t count = memory_[nfa];
            const std::uint16_t length = count & kLengthMask;
            if (!(count & kSmudgeFlag))
                newestFirst.push_back(
                    {ListedName(nfa), (count & kImmediateFlag) != 0, Cell(NameToCodeField(nfa))});
            nfa = Cell(static_cast<std::uint16_t>(nfa + 1 + length));
        }
    }
    // Everything was collected newest first and is turned round here, so FORTH-WORDLIST comes
    // first and each wordlist runs from its oldest word to its newest. Redefined names appear more
    // than once.
    return std::vector<DictionaryEntry>(newestFirst.rbegin(), newestFirst.rend());
}

std::vector<std::string> Forth::WordNames() const {
    std::vector<std::string> out;
    for (const DictionaryEntry& entry : Dictionary()) {
        // The list starts with the oldest words, so a redefined name keeps the position and
        // spelling of its first definition.
        const bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& name) {
            return SameName(name, entry.name);
        });
        if (!seen) out.push_back(entry.name);
    }
    return out;
}

std::string Forth::ListedName(std::uint16_t nfa) const {
    const std::uint16_t length = memory_[nfa] & kLengthMask;
    std::string name = StringAt(static_cast<std::uint16_t>(nfa + 1), length);
    // Compared with a string of length 1, since the literal "\0" would convert to an empty string.
    // A name made of a single zero byte is listed as X.
    if (name == std::string(1, '\0')) name = "X";
    return name;
}

std::optional<std::uint16_t> Forth::LocalSlot(std::string_view name) const {
    for (const auto& [local, slot] : compileLocals_) {
        if (SameName(local, name)) return slot;
    }
    return std::nullopt;
}

void Forth::ClearCompileLocals() {
    compileLocals_.clear();
    pendingLocals_.clear();
}

std::uint16_t Forth::NameToCodeField(std::uint16_t nfa) const {
    return static_cast<std::uint16_t>(nfa + 1 + (memory_[nfa] & kLengthMask) + 2);
}

std::uint16_t Forth::LastCodeField() const {
    return NameToCodeField(Cell(kLast));
}

// A token is the index in primitives_ and is what code fields hold, so reordering that list
// changes the meaning of code fields already in memory. With equal names the first entry counts.
std::uint16_t Forth::TokenOf(const char* name) const {
    for (std::size_t i = 0; i < primitives_.size(); ++i) {
        if (SameName(primitives_[i].name, name)) return static_cast<std::uint16_t>(i);
    }
    throw ForthError{std::string("kernel lacks ") + name};
}

std::uint16_t Forth::XtOf(const char* name) const {
    // Unlike TokenOf, this asks the live dictionary, so the result depends on the search order and
    // on redefinitions.
    const auto xt = FindName(name, nullptr);
    if (!xt) throw ForthError{std::string("kernel lacks ") + name};
    return *xt;
}

void Forth::CompileLiteral(std::uint16_t v) {
    CompileNamed("(LIT)");
    Comma(v);
}

void Forth::CompileString(std::string_view text) {
    // The count is a single byte, so the text is cut to match it: of 300 characters, 255 are
    // stored behind a count of 255.
    CommaByte(static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255)));
    for (std::size_t i = 0; i < text.size() && i < 255; ++i)
        CommaByte(static_cast<std::uint8_t>(text[i]));
}

}  // namespace kel::sim
