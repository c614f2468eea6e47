// A Forth program of a few hundred lines (tests/fixtures/sim/WORKOUT.KEL)
// sent to the simulated board line by line; its words are then called with
// arguments and their output compared with results worked out here in C++.
#include "sim/Board.h"
#include "sim/Reply.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using kel::sim::Board;
using kel::sim::BoardType;

namespace {

// What the board printed for a line that ended at the prompt.
std::string Response(Board& board, const std::string& line) {
    // Runs the board in this process: Feed takes the line with its CR and returns what the board
    // sent back.
    const std::string raw = board.Feed(line + "\r");
    const kel::sim::Reply reply = kel::sim::SplitReply(line, raw);
    // An error is returned as marked text and not raised here, so the caller's comparison fails
    // and shows the raw reply.
    if (!reply.wellFormed || !reply.ok) return "UNEXPECTED REPLY: " + raw;
    return reply.response;
}

// Builds the text that a run of . prints, with a blank after each number: {12, 42} gives "12 42 ".
std::string Numbers(const std::vector<long>& values) {
    std::string out;
    for (long v : values) out += std::to_string(v) + " ";
    return out;
}

class WorkoutProgram : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so each test loads the program into a fresh
    // board and cannot see variables another test changed. A fatal failure here keeps the test
    // body from running.
    void SetUp() override {
        const QByteArray text =
            kel::test::ReadFileBytes(kel::test::FixturePath(QStringLiteral("sim/WORKOUT.KEL")));
        ASSERT_FALSE(text.isEmpty());
        std::istringstream in(text.toStdString());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // getline removes just the LF. A CR left from a CRLF file would reach the board as a
            // second line end.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string reply = board.Feed(line + "\r");
            // Stops at the first refused line, with its number, since words that build on it would
            // fail as well.
            ASSERT_EQ(reply.find(" ?  - "), std::string::npos)
                << "line " << number << ": " << reply;
            // A redefinition is no error to the board, but in this program it would mean a name
            // clash.
            ASSERT_EQ(reply.find("NOT UNIQUE"), std::string::npos) << "line " << number;
            ASSERT_EQ(reply.substr(reply.size() - 2), "\r\n") << "line " << number;
            loaded += reply;
        }
    }

    Board board{BoardType::Kel4810Ans};
    // All replies from loading, kept for the test that looks for the program's own message.
    std::string loaded;
};

// Euclid's method. % keeps the sign of the dividend, so the sign is dropped at the end: (-35, 14),
// (14, -7), (-7, 0) gives 7.
long Gcd(long a, long b) {
    return b == 0 ? std::labs(a) : Gcd(b, a % b);
}
long Fib(long n) {
    return n < 2 ? n : Fib(n - 1) + Fib(n - 2);
}
// Counts the steps down to 1. n must be at least 1, as 0 stays 0 and the loop would not end.
long Collatz(long n) {
    long steps = 0;
    for (; n != 1; ++steps) n = n % 2 ? 3 * n + 1 : n / 2;
    return steps;
}
// The limit itself is left out: Primes(2) is empty and Primes(3) holds just 2.
std::vector<long> Primes(long limit) {
    std::vector<long> out;
    for (long n = 2; n < limit; ++n) {
        bool prime = true;
        for (long d = 2; d * d <= n && prime; ++d) prime = n % d != 0;
        if (prime) out.push_back(n);
    }
    return out;
}
// Sixteen numbers from a linear congruential generator, each recorded before the seed moves on.
// From 123 the next seed is 9299 % 1021 = 110, then 156.
std::vector<long> Sequence(long seed) {
    std::vector<long> out;
    for (int i = 0; i < 16; ++i) {
        out.push_back(seed % 1000);
        seed = (seed * 75 + 74) % 1021;
    }
    return out;
}
// Takes digits from the low end and puts each in front, so the width is fixed: (42, 16, 4) gives
// "002A". Higher digits are cut off, and value must not be negative because it indexes the digit
// string.
std::string Pictured(long value, int base, int width) {
    std::string digits;
    for (int i = 0; i < width; ++i, value /= base)
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % base]);
    return digits;
}
// mktime works out the day of the week, 0 for Sunday, which is also the order of DAY-NAME.
int Weekday(int day, int month, int year) {
    std::tm t{};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    // Noon keeps a daylight saving shift from moving the time into a neighbouring day.
    t.tm_hour = 12;
    std::mktime(&t);
    return t.tm_wday;
}

// CRC-16 with polynomial 1021 hex, high bit first, starting from FFFF and with no final inversion.
// "123456789" gives 29B1 hex, 10673 decimal.
unsigned Crc16(const std::string& bytes) {
    unsigned crc = 0xFFFF;
    for (unsigned char c : bytes) {
        crc ^= static_cast<unsigned>(c) << 8;
        // The mask drops the bit shifted out at the top, since unsigned is wider than 16 bits.
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1) & 0xFFFF;
    }
    return crc;
}
// Motorola S1 records of 16 bytes at most for bytes loaded at address.
std::string S1Records(unsigned address, const std::vector<unsigned>& bytes) {
    std::string out;
    // The last record takes what is left: 20 bytes make one record of 16 and one of 4.
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
        const unsigned where = address + static_cast<unsigned>(at);
        // The count covers the two address bytes, the data and the checksum, so 16 data bytes give
        // 13 hex and 4 give 07.
        std::vector<unsigned> record = {static_cast<unsigned>(n + 3), where >> 8 & 0xFF,
                                        where & 0xFF};
        record.insert(record.end(), bytes.begin() + static_cast<long>(at),
                      bytes.begin() + static_cast<long>(at + n));
        unsigned sum = 0;
        for (unsigned b : record) sum += b;
        // The checksum is the ones' complement of the low byte of the sum over count, address and
        // data. It is added after the loop so that it does not count itself.
        record.push_back(~sum & 0xFF);
        out += "S1";
        for (unsigned b : record) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", b);
            out += hex;
        }
        out += " ";
    }
    return out;
}

}  // namespace

TEST_F(WorkoutProgram, LoadsWithoutErrorsAndSaysSo) {
    EXPECT_NE(loaded.find("WORKOUT loaded"), std::string::npos);
    // PROGRAM-END lies below HERE and above the start of the user dictionary.
    const std::string end = Response(board, "PROGRAM-END HERE U< . PROGRAM-END 34816 U> .");
    EXPECT_EQ(end, "-1 -1 ");
}

TEST_F(WorkoutProgram, ArithmeticWords) {
    // 181 squared is 32761, the last square that fits a signed 16-bit cell.
    for (long n : {1L, 7L, 12L, 181L}) {
        EXPECT_EQ(Response(board, std::to_string(n) + " SQUARE ."),
                  std::to_string(static_cast<short>(n * n)) + " ");
    }
    // The pairs cover a common factor, a negative number, no common factor and zero.
    for (auto [a, b] : std::vector<std::pair<long, long>>{{12, 18}, {-35, 14}, {17, 5}, {0, 9}}) {
        EXPECT_EQ(Response(board, std::to_string(a) + " " + std::to_string(b) + " GCD ."),
                  std::to_string(Gcd(a, b)) + " ");
    }
    EXPECT_EQ(Response(board, "4 6 LCM . 21 6 LCM ."), Numbers({12, 42}));
    // 7! is 5040; 8! would be 40320, too large for a signed cell.
    for (long n = 0; n <= 7; ++n) {
        long f = 1;
        for (long i = 2; i <= n; ++i) f *= i;
        EXPECT_EQ(Response(board, std::to_string(n) + " FACTORIAL ."), std::to_string(f) + " ");
    }
    for (long n : {0L, 1L, 2L, 10L, 20L})
        EXPECT_EQ(Response(board, std::to_string(n) + " FIB ."), std::to_string(Fib(n)) + " ");
    EXPECT_EQ(Response(board, "2 10 POWER . 3 4 POWER . 5 0 POWER ."), Numbers({1024, 81, 1}));
    EXPECT_EQ(Response(board, "10 SUM-OF-SQUARES ."), "385 ");
    EXPECT_EQ(Response(board, "9875 DIGIT-SUM ."), "29 ");
    long best = 0, bestSteps = 0;
    for (long n = 1; n < 100; ++n) {
        // The strict comparison keeps the smallest n when several take equally many steps.
        if (Collatz(n) > bestSteps) best = n, bestSteps = Collatz(n);
    }
    EXPECT_EQ(Response(board, "27 COLLATZ ."), std::to_string(Collatz(27)) + " ");
    // The first . prints the top of the stack, so the steps come before the number: 118 and 97.
    EXPECT_EQ(Response(board, "100 LONGEST-COLLATZ . ."), Numbers({bestSteps, best}));
    EXPECT_EQ(Response(board, "4 TRIANGLE"), "* ** *** **** ");
    // Halving 1000 with the remainder dropped takes ten steps to reach 0: 500, 250, 125, 62, 31,
    // 15, 7, 3, 1, 0.
    EXPECT_EQ(Response(board, "1000 HALVINGS . 1 HALVINGS ."), Numbers({10, 1}));
}

TEST_F(WorkoutProgram, VariablesConstantsAndValues) {
    // COUNTER starts at 0; five bumps and one more make 6.
    EXPECT_EQ(Response(board, "COUNTER @ . 5 BUMPS BUMP COUNTER @ ."), Numbers({0, 6}));
    EXPECT_EQ(Response(board, "HUNDRED . TWO-HUNDRED ."), Numbers({100, 200}));
    // The step is 10 at first and 25 after NEW-STEP, each added to 1.
    EXPECT_EQ(Response(board, "1 ADVANCE . 25 NEW-STEP 1 ADVANCE ."), Numbers({11, 26}));
    // The double total passes 16 bits.
    EXPECT_EQ(Response(board, "30000 ADD-TOTAL 30000 ADD-TOTAL 30000 ADD-TOTAL TOTAL 2@ D."),
              "90000 ");
}

TEST_F(WorkoutProgram, DefiningWordsWithDoes) {
    // The word keeps its own count, which starts at 5 and moves on with each call.
    EXPECT_EQ(Response(board, "TICKET . TICKET . TICKET ."), Numbers({5, 6, 7}));
    EXPECT_EQ(Response(board, "0 TENS . 4 TENS ."), Numbers({10, 50}));
    std::vector<long> values = Sequence(123);
    long sum = 0;
    for (long v : values) sum += v;
    // The order matters: the sum and the sort below work on the numbers this line leaves in the
    // board's array.
    EXPECT_EQ(Response(board, "123 FILL-NUMBERS .NUMBERS"), Numbers(values));
    // The board adds in one 16-bit cell, so the expected sum is cut to 16 bits as well.
    EXPECT_EQ(Response(board, "NUMBERS-SUM U."), std::to_string(sum & 0xFFFF) + " ");
    std::sort(values.begin(), values.end());
    EXPECT_EQ(Response(board, "SORT-NUMBERS .NUMBERS"), Numbers(values));
    // NUMBERS is an array of cells laid out one after the other.
    EXPECT_EQ(Response(board, "3 NUMBERS 2 NUMBERS - . 0 NUMBERS ' NUMBERS >BODY = ."),
              Numbers({2, -1}));
}

TEST_F(WorkoutProgram, SieveFindsThePrimes) {
    EXPECT_EQ(Response(board, "50 .PRIMES"), Numbers(Primes(50)));
    // The small limits test the edge: no prime lies below 2 and one below 3; there are 25 below
    // 100 and 168 below 1000.
    for (long limit : {2L, 3L, 100L, 1000L}) {
        EXPECT_EQ(Response(board, std::to_string(limit) + " PRIME-COUNT ."),
                  std::to_string(Primes(limit).size()) + " ");
    }
}

TEST_F(WorkoutProgram, NumberOutput) {
    for (long v : {0L, 0x2AL, 0xBEEFL, 0xFFFFL})
        EXPECT_EQ(Response(board, std::to_string(v) + " .HEX4"), Pictured(v, 16, 4));
    EXPECT_EQ(Response(board, "165 .BIN8 BASE @ ."), Pictured(165, 2, 8) + "10 ");
    // 32767 is the largest positive cell and reads 9:06:07; hours get no leading zero.
    for (long seconds : {0L, 59L, 3599L, 32767L}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%ld:%02ld:%02ld", seconds / 3600,
                      seconds / 60 % 60, seconds % 60);
        EXPECT_EQ(Response(board, std::to_string(seconds) + " .TIME"), expected);
    }
    // The sign must survive when the whole part is zero, as in -0.05.
    EXPECT_EQ(Response(board, "1234 .MONEY SPACE -5 .MONEY SPACE 0 .MONEY"), "12.34 -0.05 0.00");
    // Number, square and cube, each right-aligned in six columns.
    EXPECT_EQ(Response(board, "3 .ROW 12 .ROW"), "     3     9    27    12   144  1728");
    // 3600000000 needs all 32 bits of an unsigned double cell, and a long wider than 32 bits on
    // this side.
    EXPECT_EQ(Response(board, "60000 60000 .DOUBLE-PRODUCT"), std::to_string(60000L * 60000L));
    // GREETING leaves an address and a length; the length is dropped for 3, giving the codes of
    // "Hel".
    EXPECT_EQ(Response(board, "GREETING DROP 3 .DUMP"), "48 65 6C ");
    EXPECT_EQ(Response(board, "-1 U. -1 . 32767 1+ ."), "65535 -1 -32768 ");
    // HEX governs reading and printing alike, so 255 comes back as 255. DECIMAL restores the base
    // for later lines.
    EXPECT_EQ(Response(board, "HEX -1 U. 255 . DECIMAL"), "FFFF 255 ");
}

TEST_F(WorkoutProgram, CaseStringsAndDates) {
    const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                           "Thursday", "Friday", "Saturday"};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(Response(board, std::to_string(n) + " DAY-NAME"), names[n]);
    // A number outside 0 to 6 takes the default branch.
    EXPECT_EQ(Response(board, "9 DAY-NAME"), "Day?");
    // The dates include a leap day and both sides of the turn to 2000.
    for (auto [d, m, y] : std::vector<std::tuple<int, int, int>>{
             {17, 10, 2004}, {1, 1, 2000}, {29, 2, 2024}, {31, 12, 1999}, {18, 12, 2026}}) {
        const std::string line = std::to_string(d) + " " + std::to_string(m) + " " +
                                 std::to_string(y) + " WEEKDAY DAY-NAME";
        EXPECT_EQ(Response(board, line), names[Weekday(d, m, y)]) << line;
    }
    EXPECT_EQ(Response(board, "GREETING TYPE"), "Hello from the board");
    EXPECT_EQ(Response(board, "GREETING CHAR o COUNT-CHAR ."), "3 ");
    EXPECT_EQ(Response(board, "GREETING REVERSE-TYPE"), "draob eht morf olleH");
    EXPECT_EQ(Response(board, "GREETING UPPER TYPE"), "HELLO FROM THE BOARD");
}

TEST_F(WorkoutProgram, ExecutionTokensAndNestedLoops) {
    // The three results are double, negative and square of 7.
    EXPECT_EQ(Response(board, "7 APPLY-ALL"), Numbers({14, -7, 49}));
    EXPECT_EQ(Response(board, "3 MULTIPLICATION"), Numbers({1, 2, 4, 3, 6, 9}));
    // The result is the first number whose square passes the limit: 8 gives 64 over 50, and 95
    // gives 9025 where 94 gives 8836.
    EXPECT_EQ(Response(board, "50 FIRST-OVER . 9000 FIRST-OVER ."), Numbers({8, 95}));
}

TEST_F(WorkoutProgram, RingBufferKeepsOrderAcrossTheWrap) {
    // The ring holds 16 characters, so the last four of the 20 are dropped and the earlier ones
    // stay untouched.
    EXPECT_EQ(Response(board, "GREETING RING-PUTS RING-DRAIN"), "Hello from the b");
    // An empty ring answers -1, which no character code can be.
    EXPECT_EQ(Response(board, "RING-TAKE ."), "-1 ");
    // Ten in, five out, ten more in: the second ten wrap past the end.
    EXPECT_EQ(Response(board, "S\" 0123456789\" RING-PUTS 5 RING-TAKES"), "01234");
    // Five left from the first ten and ten new ones make 15.
    EXPECT_EQ(Response(board, "S\" abcdefghij\" RING-PUTS RING-COUNT ? RING-DRAIN"),
              "15 56789abcdefghij");
}

TEST_F(WorkoutProgram, CheckSumsAndSRecords) {
    const std::string text = "123456789";
    EXPECT_EQ(Response(board, "S\" " + text + "\" CRC16 U."), std::to_string(Crc16(text)) + " ");
    EXPECT_EQ(Response(board, "GREETING CRC16 U."),
              std::to_string(Crc16("Hello from the board")) + " ");
    std::vector<unsigned> sample;
    // The largest value is 19 * 13 + 7 = 254, so each fits a byte; 20 of them need a full and a
    // short record.
    for (unsigned i = 0; i < 20; ++i) sample.push_back((i * 13 + 7) & 0xFF);
    // The records carry SAMPLE's own address; read it from the board.
    const std::string address = Response(board, "SAMPLE U.");
    // U. prints addresses from 32768 up as positive numbers; stoul stops at the blank behind the
    // digits.
    const unsigned where = static_cast<unsigned>(std::stoul(address));
    EXPECT_EQ(Response(board, "SAMPLE 20 S1-RECORDS"), S1Records(where, sample));
}
