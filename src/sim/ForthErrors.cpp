// The board's own error reasons and the standard throw codes they stand for.
#include "sim/Forth.h"

#include <string>

namespace kel::sim {

namespace {

// The board's own errors with their standard throw codes.
struct ReasonCode {
    const char* reason;
    int code;
};
// Searched from the top in both directions. Reasons are unique but codes are not, so the order of
// entries sharing a code decides which text ThrowReason gives: -9 reads "bad address", -32 "not a
// value".
constexpr ReasonCode kReasonCodes[] = {
    {"aborted", -1},
    {"stack full", -3},
    {"stack empty", -4},
    {"return stack full", -5},
    {"return stack empty", -6},
    {"dictionary full", -8},
    {"bad address", -9},
    {"not executable", -9},
    {"division by zero", -10},
    {"result out of range", -11},
    {"not found", -13},
    {"compile only", -14},
    {"protected", -15},
    {"missing name", -16},
    {"picture too long", -17},
    {"name too long", -19},
    {"unsupported", -21},
    {"unstructured", -22},
    {"invalid argument", -24},
    {"not a value", -32},
    {"not deferred", -32},
    {"interrupted", -28},
    {"floating-point stack full", -44},
    {"floating-point stack empty", -45},
    {"search order full", -49},
    {"search order empty", -50},
    {"no input", -57},
    {"unbalanced [IF]", -58},
};

}  // namespace

// The code starts at -21 and keeps that value for a reason not in the table, such as the text of a
// fig message screen.
ForthError::ForthError(std::string why) : reason(std::move(why)), code(-21) {
    for (const ReasonCode& rc : kReasonCodes) {
        // Compares the member, since why has been moved from; the match is exact, including case.
        if (reason == rc.reason) {
            code = rc.code;
            break;
        }
    }
}

std::string ThrowReason(int code) {
    for (const ReasonCode& rc : kReasonCodes) {
        if (rc.code == code) return rc.reason;
    }
    // A code without an entry still gets a readable text: 5 gives "exception 5".
    return "exception " + std::to_string(code);
}

}  // namespace kel::sim
