#pragma once

// The kernel's primitive words as tables of entries, one table for each
// group of words. The tables are members of a nested class, so that their
// actions reach the machine's private parts. The order of the entries over
// all tables gives each primitive its token (code field value), so the
// run-time actions of the defining words stay first.
#include "sim/Forth.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kel::sim {

struct Forth::Words {
    template <std::size_t N>
    static void Append(std::vector<Primitive>& to, const Primitive (&table)[N]) {
        to.insert(to.end(), table, table + N);
    }

    // ForthWords.cpp: run-time words, stack, arithmetic, memory, output, board commands.
    static void AddPrimitiveWords(std::vector<Primitive>& to);
    static const Primitive kRunTime[];
    static const Primitive kCompiledRunTime[];
    static const Primitive kStack[];
    static const Primitive kArithmetic[];
    static const Primitive kComparison[];
    static const Primitive kDouble[];
    static const Primitive kMemory[];
    static const Primitive kStrings[];
    static const Primitive kSystemVariables[];
    static const Primitive kExecution[];
    static const Primitive kOutput[];
    static const Primitive kInput[];
    static const Primitive kBoardCommands[];
    static void loopEnd(Forth& f, std::int16_t step);
    static std::pair<std::uint16_t, std::uint16_t> inlineString(Forth& f);
    static std::pair<std::int32_t, std::int32_t> divide(Forth&, std::int32_t n, std::int32_t d);
    static void fill(Forth& f, std::uint8_t c, std::uint16_t a, std::uint16_t n);
    static void copy(Forth& f, std::uint16_t from, std::uint16_t to, std::uint16_t n, bool up);
    static void rightAligned(Forth& f, const std::string& text, std::int16_t width);
    static void hold(Forth& f, std::uint8_t c);
    static void digit(Forth& f);
    static void setClock(Forth& f, std::uint16_t at);

    // ForthHardwareWords.cpp: the flash memory and the clock of the board.
    static void AddHardwareWords(std::vector<Primitive>& to);
    static const Primitive kHardware[];

    // ForthCompilerWords.cpp: defining words, parsing, control structures.
    static void AddControlWords(std::vector<Primitive>& to);
    static const Primitive kDefining[];
    static const Primitive kCompilerState[];
    static const Primitive kParsing[];
    static const Primitive kConditional[];
    static const Primitive kControl[];
    static std::uint16_t tagged(Forth& f, std::uint16_t tag);
    static void onlyCompiling(Forth& f);
    static void forwardBranch(Forth& f, const char* branch);
    static void storeIntoNamed(Forth& f, const std::string& name, const char* runtime,
                               const char* notKind);
    static std::uint16_t nameOf(Forth& f, std::uint16_t cfa);
    static void pushText(Forth& f, std::string_view text);
    static void startLoop(Forth& f, const char* runtime);
    static void endLoop(Forth& f, const char* runtime);

    // ForthExtensionWords.cpp: the optional word sets of the standard, fig-Forth's words.
    static void AddExtensionWords(std::vector<Primitive>& to);
    static const Primitive kExtensionRunTime[];
    static const Primitive kException[];
    static const Primitive kCoreExtension[];
    static const Primitive kDoubleExtension[];
    static const Primitive kLocals[];
    static const Primitive kMemoryAllocation[];
    static const Primitive kSearchOrder[];
    static const Primitive kStringExtension[];
    static const Primitive kTools[];
    static const Primitive kFigForth[];
    static void store2Value(Forth& f, std::uint16_t xt);
    static std::uint16_t heapAllocate(Forth& f, std::uint16_t size);
    static bool heapFree(Forth& f, std::uint16_t address);
    static std::uint16_t heapBlockOf(Forth& f, std::uint16_t address);
    static void makeMarker(Forth& f);
    static void restoreMarker(Forth& f, std::uint16_t body);
    static std::string parseEscaped(Forth& f);
    static void compileOrBufferString(Forth& f, const std::string& text);
    static void see(Forth& f, std::uint16_t xt);
    static std::string nameOfXt(Forth& f, std::uint16_t xt);
    static void declareLocal(Forth& f, const std::string& name);
    static void endLocals(Forth& f);

    // ForthFigWords.cpp: fig-FORTH's block, error, user-variable and inner
    // words, and the ANS board's obsolescent #TIB, CONVERT and QUERY.
    static void AddFigWords(std::vector<Primitive>& to);
    static void InstallFigWords(Forth& f);  // after the kernel source
    static const Primitive kFigRunTime[];
    static const Primitive kFigUserVariables[];
    static const Primitive kFigBlocks[];
    static const Primitive kFigErrors[];
    static const Primitive kFigInner[];
    static std::uint16_t blockBuffer(Forth& f, std::uint16_t block, bool read);
    static void writeBuffer(Forth& f, std::uint16_t buffer);
    static void transfer(Forth& f, std::uint16_t address, std::uint16_t block, bool read);
    static void load(Forth& f, std::uint16_t screen);
    static std::string messageText(Forth& f, std::int16_t n);
    static void figError(Forth& f, std::int16_t n);
    static std::uint16_t snapshot(Forth& f, const std::vector<std::uint16_t>& stack,
                                  std::uint16_t end);
    static std::optional<std::uint16_t> findFrom(Forth& f, std::string_view name,
                                                 std::uint16_t nfa);
    static void pushFound(Forth& f, std::optional<std::uint16_t> nfa);

    // ForthFloatWords.cpp: the floating-point words.
    static void AddFloatWords(std::vector<Primitive>& to);
    static const Primitive kFloat[];
    static void pushFloat(Forth& f, double r);
    static void storeFloat(Forth& f, std::uint16_t a, double r);
    static double fetchFloat(const Forth& f, std::uint16_t a);
};

}  // namespace kel::sim
