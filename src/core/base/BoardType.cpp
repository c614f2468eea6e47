/*
 * Translates between board types and the text codes the settings hold, and answers questions about
 * a ComputerType text. Exact questions go through BoardTypeOfCode and need a whole code, while
 * family questions compare just the first four characters, so a bare "7731" still counts as a
 * KEL7731.
 */
#include "core/base/BoardType.h"

namespace kel {

QString BoardTypeCode(BoardType type) {
    switch (type) {
        case BoardType::Kel4810Ans:
            return QStringLiteral("4810ANS");
        case BoardType::Kel4810Fig:
            return QStringLiteral("4810Fig");
        case BoardType::Kel7731Fig:
            return QStringLiteral("7731Fig");
    }
    // Reached only by a value outside the enumeration; the switch has no default.
    return QStringLiteral("4810ANS");
}

std::optional<BoardType> BoardTypeOfCode(const QString& code, Qt::CaseSensitivity cs) {
    for (BoardType type : kBoardTypes)
        if (code.compare(BoardTypeCode(type), cs) == 0) return type;
    return std::nullopt;
}

QString BoardTypeCodeList() {
    return BoardTypeCode(BoardType::Kel4810Ans) + QStringLiteral(", ") +
           BoardTypeCode(BoardType::Kel4810Fig) + QStringLiteral(" or ") +
           BoardTypeCode(BoardType::Kel7731Fig);
}

QString BoardFamily(const QString& computerType) {
    // A shorter text comes back whole, and "Terminal" gives "Term", which matches neither family.
    return computerType.left(4);
}

bool IsKel7731(const QString& computerType) {
    return BoardFamily(computerType) == QLatin1String("7731");
}

bool IsKel4810(const QString& computerType) {
    return BoardFamily(computerType) == QLatin1String("4810");
}

bool IsKel4810Ans(const QString& computerType) {
    // An empty optional compares unequal, so an unknown code gives false.
    return BoardTypeOfCode(computerType) == BoardType::Kel4810Ans;
}

QString BoardName(const QString& computerType) {
    return QStringLiteral("KEL") + BoardFamily(computerType);
}

QString BoardDisplayName(const QString& computerType) {
    // Tested first because BoardTypeOfCode finds nothing for this code.
    if (computerType == kTerminalCode) return QStringLiteral("terminal emulator");
    const auto type = BoardTypeOfCode(computerType);
    if (!type) return {};
    switch (*type) {
        case BoardType::Kel4810Ans:
            return QStringLiteral("KEL4810 ANS Forth");
        case BoardType::Kel4810Fig:
            return QStringLiteral("KEL4810 Fig-Forth");
        case BoardType::Kel7731Fig:
            return QStringLiteral("KEL7731 Fig-Forth");
    }
    return {};
}

}  // namespace kel
