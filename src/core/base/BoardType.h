#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kel {

// The resident Forth systems a board may run. The setting ComputerType holds
// one of their codes, or "Terminal" for no board at all.
enum class BoardType { Kel4810Ans, Kel4810Fig, Kel7731Fig };

// Every board type, in the order the computer selection dialog offers them.
inline constexpr BoardType kBoardTypes[] = {BoardType::Kel4810Ans, BoardType::Kel4810Fig,
                                            BoardType::Kel7731Fig};

// The ComputerType of no board: a plain terminal, no initialisation, no compiling.
inline const QString kTerminalCode = QStringLiteral("Terminal");

// "4810ANS", "4810Fig" or "7731Fig".
QString BoardTypeCode(BoardType type);
// The board type a code names; nothing for "Terminal" and any other text.
std::optional<BoardType> BoardTypeOfCode(const QString& code,
                                         Qt::CaseSensitivity cs = Qt::CaseSensitive);
// "4810ANS, 4810Fig or 7731Fig", for the programs' help and error texts.
QString BoardTypeCodeList();

// The rules below take ComputerType as the settings hold it, any text: a
// hand-edited file, "Terminal", or the "7731" a PROM download runs under.

// The board family: the first four characters of the code ("4810", "7731").
QString BoardFamily(const QString& computerType);
// A KEL7731 paces with Delay7731; every other type, Terminal included, with Delay4810.
bool IsKel7731(const QString& computerType);
bool IsKel4810(const QString& computerType);
// Exactly "4810ANS": the board with ANS Forth (START, the flash commands).
bool IsKel4810Ans(const QString& computerType);
// "KEL" and the family: the board's name in messages ("KEL4810 NOT
// RESPONDING") and the name of its folder beside the program.
QString BoardName(const QString& computerType);
// The name in the main window's title ("KEL4810 ANS Forth", "terminal
// emulator"); empty for a code that names nothing.
QString BoardDisplayName(const QString& computerType);

}  // namespace kel
