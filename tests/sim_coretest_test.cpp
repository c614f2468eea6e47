// The standard core word tests (John Hayes' tester and core tests, in the
// form Debian's gforth-common package ships them) sent to the simulated board
// line by line, as the PC sends a source file. They are read from the
// installed package at test time; without it the test is skipped.
#include "sim/Board.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fstream>
#include <string>
#include <vector>

using kel::sim::Board;
using kel::sim::BoardType;

namespace {

// The test folder of whichever gforth version is installed.
std::string TestFolder() {
    const QStringList found =
        QDir(QStringLiteral("/usr/share/gforth"))
            .entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& version : found) {
        const QString folder = QStringLiteral("/usr/share/gforth/%1/test/").arg(version);
        if (QFile::exists(folder + QStringLiteral("coretest.fs"))) return folder.toStdString();
    }
    return {};
}

bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
    }
    return true;
}

struct Failure {
    std::string file;
    std::size_t number;
    std::string reply;
};

// Sends every line and keeps the replies that report a problem: a board
// error, or a message of the tester (its messages end in the failing line).
void SendFile(Board& board, const std::string& name, const std::vector<std::string>& lines,
              std::vector<Failure>* failures, std::string* all) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("INCLUDED") != std::string::npos) continue;  // the harness includes files
        const std::string reply = board.Feed(line + "\r");
        all->append(reply);
        // Judge what follows the echo of the line (a tab is echoed as a space).
        const std::string response = reply.size() > line.size() ? reply.substr(line.size()) : "";
        if (response.find(" ?  - ") != std::string::npos ||
            response.find("INCORRECT RESULT") != std::string::npos ||
            response.find("WRONG NUMBER OF RESULTS") != std::string::npos)
            failures->push_back({name, i + 1, reply});
    }
}

}  // namespace

TEST(SimCoreTest, GforthCoreTestsPassLineByLine) {
    std::vector<std::string> ttester, tester, coretest;
    const std::string folder = TestFolder();
    if (folder.empty() || !ReadLines(folder + "ttester.fs", &ttester) ||
        !ReadLines(folder + "tester.fs", &tester) || !ReadLines(folder + "coretest.fs", &coretest))
        GTEST_SKIP() << "gforth-common's test files are not installed";

    Board board(BoardType::Kel4810Ans);
    std::vector<Failure> failures;
    std::string all;
    SendFile(board, "ttester.fs", ttester, &failures, &all);
    SendFile(board, "tester.fs", tester, &failures, &all);
    SendFile(board, "coretest.fs", coretest, &failures, &all);

    // The file leaves its ACCEPT test to be run by hand: run it, and type a line.
    const std::string question = board.Feed("ACCEPT-TEST\r");
    EXPECT_NE(question.find("PLEASE TYPE UP TO 80 CHARACTERS:"), std::string::npos) << question;
    const std::string answer = board.Feed("Hello, board\r");
    EXPECT_NE(answer.find("Hello, board"), std::string::npos) << "the typed line is echoed";
    all += question + answer;

    // The harness sees failures: a wrong expectation is reported by the tester.
    const std::string wrong = board.Feed("{ 1 2 + -> 4 }\r");
    EXPECT_NE(wrong.find("INCORRECT RESULT: { 1 2 + -> 4 }"), std::string::npos) << wrong;
    const std::string short_ = board.Feed("{ 1 2 -> 1 }\r");
    EXPECT_NE(short_.find("WRONG NUMBER OF RESULTS: "), std::string::npos) << short_;

    for (const Failure& f : failures) ADD_FAILURE() << f.file << ":" << f.number << ": " << f.reply;
    // The output tests print what they test; a few of their lines must appear.
    EXPECT_NE(all.find("RECEIVED: \"Hello, board\""), std::string::npos);
    EXPECT_NE(all.find("YOU SHOULD SEE 0-9 SEPARATED BY A SPACE:"), std::string::npos);
    EXPECT_NE(all.find("0 1 2 3 4 5 6 7 8 9"), std::string::npos);
}
