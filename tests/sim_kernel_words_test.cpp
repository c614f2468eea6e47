// The dictionary each simulated board has after COLD, pinned against a
// checked-in listing per board type: every header in the order it was made,
// whether it is immediate, and the token its code field holds. A change in
// the word tables (a word lost, renamed, made immediate, moved, or a
// primitive's token shifted) shows as a difference here. After a deliberate
// change of the kernel, the listing the test made is written beside the build
// as kernel_words_CODE.actual: compare it, then copy it over the fixture.
#include "TestBuildPaths.h"
#include "sim/Forth.h"
#include "support/TestPaths.h"

#include "core/base/BoardType.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using kel::sim::BoardType;
using kel::sim::Forth;

namespace {

// One line a header: token, I when immediate (else -), name.
std::vector<std::string> Listing(const Forth& forth) {
    std::vector<std::string> lines;
    for (const Forth::DictionaryEntry& entry : forth.Dictionary()) {
        char head[16];
        std::snprintf(head, sizeof head, "%4u %c ", static_cast<unsigned>(entry.code),
                      entry.immediate ? 'I' : '-');
        lines.push_back(head + entry.name);
    }
    return lines;
}

std::vector<std::string> ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<std::string> lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty()) lines.push_back(line.toStdString());
    }
    return lines;
}

QByteArray Joined(const std::vector<std::string>& lines) {
    QByteArray text;
    for (const std::string& line : lines) text += QByteArray::fromStdString(line) + '\n';
    return text;
}

}  // namespace

TEST(SimKernelWords, EveryBoardInstallsTheListedHeadersInOrder) {
    for (BoardType type : kel::kBoardTypes) {
        const QString code = kel::BoardTypeCode(type);
        SCOPED_TRACE(code.toStdString());
        const Forth forth(type);
        const std::vector<std::string> actual = Listing(forth);
        const std::vector<std::string> expected =
            ReadLines(kel::test::FixturePath("sim/kernel_words_" + code + ".txt"));
        if (actual != expected) {
            kel::test::WriteFileBytes(
                QStringLiteral(KELPC_BINARY_DIR "/kernel_words_") + code + ".actual",
                Joined(actual));
        }
        EXPECT_FALSE(expected.empty()) << "no listing for " << code.toStdString();
        EXPECT_EQ(actual.size(), expected.size());
        const auto [got, wanted] =
            std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
        if (got != actual.end() && wanted != expected.end()) {
            EXPECT_EQ(*got, *wanted) << "first difference at header " << got - actual.begin() + 1;
        }
    }
}
