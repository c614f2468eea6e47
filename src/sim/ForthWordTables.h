#pragma once

// The kernel's primitive words as tables of entries ({ name, action, flags }),
// one table for each group of words, in small files by theme. The tables are
// members of a nested class, so that their actions reach the machine's
// private parts; helpers the actions share are members beside them. The
// order of the entries over all groups gives each primitive its token (code
// field value), so the run-time actions of the defining words come first and
// a new word goes at the end of its group's last table or of the list.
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

    // ForthRunTimeWords.cpp: run-time actions of the defining words and of compiled code.
    static void AddRunTimeWords(std::vector<Primitive>& to);
    static const Primitive kRunTime[];
    static const Primitive kCompiledRunTime[];
    static void LoopEnd(Forth& f, std::int16_t step);
    static std::pair<std::uint16_t, std::uint16_t> InlineString(Forth& f);

    // ForthStackWords.cpp: the data and return stacks.
    static void AddStackWords(std::vector<Primitive>& to);
    static const Primitive kStack[];

    // ForthArithmeticWords.cpp: single-cell arithmetic, logic and comparison.
    static void AddArithmeticWords(std::vector<Primitive>& to);
    static const Primitive kArithmetic[];
    static const Primitive kComparison[];
    static std::pair<std::int32_t, std::int32_t> Divide(Forth&, std::int32_t n, std::int32_t d);

    // ForthDoubleWords.cpp: double numbers and mixed arithmetic.
    static void AddDoubleWords(std::vector<Primitive>& to);
    static const Primitive kDouble[];

    // ForthMemoryWords.cpp: memory, strings, system variables, EXECUTE.
    static void AddMemoryWords(std::vector<Primitive>& to);
    static const Primitive kMemory[];
    static const Primitive kStrings[];
    static const Primitive kSystemVariables[];
    static const Primitive kExecution[];
    static void Fill(Forth& f, std::uint8_t c, std::uint16_t a, std::uint16_t n);
    static void Copy(Forth& f, std::uint16_t from, std::uint16_t to, std::uint16_t n, bool up);

    // ForthTerminalWords.cpp: output to the terminal, input from the link.
    static void AddTerminalWords(std::vector<Primitive>& to);
    static const Primitive kOutput[];
    static const Primitive kInput[];
    static void RightAligned(Forth& f, const std::string& text, std::int16_t width);
    static void Hold(Forth& f, std::uint8_t c);
    static void Digit(Forth& f);

    // ForthBoardWords.cpp: the commands of the initialisation line and the upload
    // sequence.
    static void AddBoardWords(std::vector<Primitive>& to);
    static const Primitive kBoardCommands[];
    static void SetClock(Forth& f, std::uint16_t at);

    // ForthDefiningWords.cpp: defining words.
    static void AddDefiningWords(std::vector<Primitive>& to);
    static const Primitive kDefining[];
    static void StoreIntoNamed(Forth& f, const std::string& name, const char* runtime,
                               const char* notKind);
    static std::uint16_t NameOf(Forth& f, std::uint16_t cfa);

    // ForthCompilerStateWords.cpp: compiler state and literals.
    static void AddCompilerStateWords(std::vector<Primitive>& to);
    static const Primitive kCompilerState[];
    static std::uint16_t FoundXt(Forth& f, const std::string& name, bool* immediate = nullptr);

    // ForthParsingWords.cpp: parsing.
    static void AddParsingWords(std::vector<Primitive>& to);
    static const Primitive kParsing[];
    static void PushText(Forth& f, std::string_view text);
    static void CompileQuoted(Forth& f, const char* runtime);

    // ForthControlWords.cpp: control structures and conditional interpretation.
    static void AddControlWords(std::vector<Primitive>& to);
    static const Primitive kConditional[];
    static const Primitive kControl[];
    static std::uint16_t Tagged(Forth& f, std::uint16_t tag);
    static void OnlyCompiling(Forth& f);
    static void ForwardBranch(Forth& f, const char* branch);
    static void StartLoop(Forth& f, const char* runtime);
    static void EndLoop(Forth& f, const char* runtime);

    // ForthCoreExtensionWords.cpp: run-time actions of the optional word sets,
    // exceptions, core and double extensions.
    static void AddCoreExtensionWords(std::vector<Primitive>& to);
    static const Primitive kExtensionRunTime[];
    static const Primitive kException[];
    static const Primitive kCoreExtension[];
    static const Primitive kDoubleExtension[];
    static void Store2Value(Forth& f, std::uint16_t xt);
    static std::uint16_t& CompiledLocal(Forth& f);
    static void MakeMarker(Forth& f);
    static void RestoreMarker(Forth& f, std::uint16_t body);

    // ForthLocalsWords.cpp: locals.
    static void AddLocalsWords(std::vector<Primitive>& to);
    static const Primitive kLocals[];
    static void DeclareLocal(Forth& f, const std::string& name);
    static void EndLocals(Forth& f);

    // ForthHeapWords.cpp: memory allocation.
    static void AddHeapWords(std::vector<Primitive>& to);
    static const Primitive kMemoryAllocation[];
    static std::uint16_t HeapAllocate(Forth& f, std::uint16_t size);
    static std::uint16_t HeapBlockOf(Forth& f, std::uint16_t address);
    static bool HeapFree(Forth& f, std::uint16_t address);

    // ForthSearchOrderWords.cpp: the search order.
    static void AddSearchOrderWords(std::vector<Primitive>& to);
    static const Primitive kSearchOrder[];

    // ForthStringExtensionWords.cpp: the string word set.
    static void AddStringExtensionWords(std::vector<Primitive>& to);
    static const Primitive kStringExtension[];
    static std::string ParseEscaped(Forth& f);
    static void CompileOrBufferString(Forth& f, const std::string& text);

    // ForthToolsWords.cpp: the programming tools, fig's ENCLOSE.
    static void AddToolsWords(std::vector<Primitive>& to);
    static const Primitive kTools[];
    static const Primitive kFigForth[];
    static std::string NameOfXt(Forth& f, std::uint16_t xt);
    static void See(Forth& f, std::uint16_t xt);

    // ForthFloatWords.cpp: the floating-point words.
    static void AddFloatWords(std::vector<Primitive>& to);
    static const Primitive kFloat[];
    static void PushFloat(Forth& f, double r);
    static void StoreFloat(Forth& f, std::uint16_t a, double r);
    static double FetchFloat(const Forth& f, std::uint16_t a);

    // ForthHardwareWords.cpp: the flash memory and the clock of the board.
    static void AddHardwareWords(std::vector<Primitive>& to);
    static const Primitive kHardware[];

    // ForthFigUserWords.cpp: fig-FORTH's run-time actions and user variables.
    static void AddFigUserWords(std::vector<Primitive>& to);
    static const Primitive kFigRunTime[];
    static const Primitive kFigUserVariables[];

    // ForthFigBlockWords.cpp: fig-FORTH's block words and message screens.
    static void AddFigBlockWords(std::vector<Primitive>& to);
    static const Primitive kFigBlocks[];
    static void Transfer(Forth& f, std::uint16_t address, std::uint16_t block, bool read);
    static void WriteBuffer(Forth& f, std::uint16_t buffer);
    static std::uint16_t BlockBuffer(Forth& f, std::uint16_t block, bool read);
    static void Load(Forth& f, std::uint16_t screen);
    static std::string MessageText(Forth& f, std::int16_t n);

    // ForthFigErrorWords.cpp: fig-FORTH's error words.
    static void AddFigErrorWords(std::vector<Primitive>& to);
    static const Primitive kFigErrors[];
    static void FigError(Forth& f, std::int16_t n);

    // ForthFigInnerWords.cpp: fig-FORTH's inner words.
    static void AddFigInnerWords(std::vector<Primitive>& to);
    static const Primitive kFigInner[];
    static std::uint16_t Snapshot(Forth& f, const std::vector<std::uint16_t>& stack,
                                  std::uint16_t end);
    static std::optional<std::uint16_t> FindFrom(Forth& f, std::string_view name,
                                                 std::uint16_t nfa);
    static void PushFound(Forth& f, std::optional<std::uint16_t> nfa);

    // ForthFigSource.cpp: the fig words made after the kernel source.
    static void InstallFigWords(Forth& f);

    // Every group, in the order that gives the tokens.
    using AddGroup = void (*)(std::vector<Primitive>&);
    // clang-format off
    static constexpr AddGroup kGroupsInTokenOrder[] = {
        &AddRunTimeWords,
        &AddStackWords,
        &AddArithmeticWords,
        &AddDoubleWords,
        &AddMemoryWords,
        &AddTerminalWords,
        &AddBoardWords,
        &AddDefiningWords,
        &AddCompilerStateWords,
        &AddParsingWords,
        &AddControlWords,
        &AddCoreExtensionWords,
        &AddLocalsWords,
        &AddHeapWords,
        &AddSearchOrderWords,
        &AddStringExtensionWords,
        &AddToolsWords,
        &AddFloatWords,
        &AddHardwareWords,
        &AddFigUserWords,
        &AddFigBlockWords,
        &AddFigErrorWords,
        &AddFigInnerWords,
    };
    // clang-format on
};

}  // namespace kel::sim
