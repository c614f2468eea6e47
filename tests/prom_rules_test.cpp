// The rules of the PROM and flash transfers that need no board: the upload
// dialog's defaults, command and file names, the record checks, the re-flash
// image and its byte stream.
#include "core/prom/FlashImage.h"
#include "core/prom/PromUploadRules.h"
#include "core/prom/RecordLines.h"
#include "core/prom/Reflash.h"
#include "support/TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// An S-record line with a correct count and checksum, worked out here.
QString SRecord(const QString& type, quint16 address, const QByteArray& data) {
    // The count byte covers the two address bytes, the data and the checksum, hence size plus 3.
    // It is one byte wide, so data may be at most 252 bytes long.
    QByteArray bytes;
    bytes.append(static_cast<char>(data.size() + 3));
    bytes.append(static_cast<char>(address >> 8));
    bytes.append(static_cast<char>(address & 0xFF));
    bytes += data;
    int sum = 0;
    for (char b : bytes) sum += static_cast<unsigned char>(b);
    // The checksum is the inverted low byte of the sum over count, address and data. "AB" at 8800
    // sums 05+88+00+41+42 to 110, and inverting 10 gives EF: S10588004142EF.
    bytes.append(static_cast<char>(~sum & 0xFF));
    return type + QString::fromLatin1(bytes.toHex().toUpper());
}

// Bytes that rise by 7 and wrap at 256. As 7 is odd, no value repeats within 256 bytes, so a byte
// lost, doubled or moved shows up in a comparison. Different starts keep blocks apart.
QByteArray Counting(int n, int from = 0) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i) bytes.append(static_cast<char>((from + i * 7) & 0xFF));
    return bytes;
}

}  // namespace

TEST(PromRules, UploadDefaultsByBoardAndLastHere) {
    struct Case {
        const char* board;
        const char* lastHere;
        const char* start;
        const char* end;
    };
    // With a usable HERE the end is that address in upper case, and the start depends on a
    // boundary: 8800 for the 4810 boards, 8000 for 7731Fig. At or above the boundary the start is
    // the boundary itself, below it 4000. The pairs 8800/87FF and 8000/7FFF test both sides of it.
    const Case cases[] = {
        {"4810ANS", "9A2C", "8800", "9A2C"},
        {"4810ANS", "6000", "4000", "6000"},
        {"4810ANS", "8800", "8800", "8800"},
        {"4810ANS", "", "8800", "FB80"},
        {"4810Fig", "87FF", "4000", "87FF"},
        {"7731Fig", "", "0800", "8000"},
        {"7731Fig", "8000", "8000", "8000"},
        {"7731Fig", "7FFF", "4000", "7FFF"},
        {"7731Fig", "9a2c", "8000", "9A2C"},
        // A HERE answer in an unexpected form offers the defaults of no HERE.
        {"4810ANS", "umbe", "8800", "FB80"},
        {"7731Fig", "12345", "0800", "8000"},
        {"4810ANS", "9A2", "8800", "FB80"},
    };
    for (const Case& c : cases) {
        const UploadAddresses a = UploadDefaults(c.board, c.lastHere);
        EXPECT_EQ(a.start, c.start) << c.board << " " << c.lastHere;
        EXPECT_EQ(a.end, c.end) << c.board << " " << c.lastHere;
    }
}

TEST(PromRules, HexAddressesAreReadUpToTheFirstOtherCharacter) {
    EXPECT_EQ(ReadHexAddress("8800"), 0x8800);
    EXPECT_EQ(ReadHexAddress("fb80"), 0xFB80);
    // Reading stops at the first z, so the two digits before it count. With no digit in front, as
    // in the next two cases, the result is the valid address 0, not a refusal.
    EXPECT_EQ(ReadHexAddress("88zz"), 0x88);
    EXPECT_EQ(ReadHexAddress(""), 0);
    EXPECT_EQ(ReadHexAddress("x8800"), 0);
    EXPECT_EQ(ReadHexAddress("FFFF"), 0xFFFF);
    EXPECT_EQ(ReadHexAddress("0FFFF"), 0xFFFF);
    // The value decides, not the number of digits: five digits pass as 0FFFF, but 10000 does not
    // fit 16 bits and gives no value.
    EXPECT_FALSE(ReadHexAddress("10000").has_value());
    // The text has no leading zeros, unlike the dialog's default start "0800".
    EXPECT_EQ(HexAddressText(0x0800), "800");
    EXPECT_EQ(HexAddressText(0x9a2c), "9A2C");
}

// The length is end minus start, so the end address itself is not sent: 8000 - 4000 is 4000
// hexadecimal, 16384. In the last case FB80 gives 64384, which a signed 16-bit number would turn
// into -1152. The leading blank is part of the command.
TEST(PromRules, BoardCommandIsDecimalStartAndLength) {
    EXPECT_EQ(UploadCommand(0x4000, 0x8000, true), " 16384 16384 S-RECORD");
    EXPECT_EQ(UploadCommand(0x4000, 0x8000, false), " 16384 16384 H-RECORD");
    // Lengths above 32767 stay unsigned.
    EXPECT_EQ(UploadCommand(0x0000, 0xFB80, true), " 0 64384 S-RECORD");
}

TEST(PromRules, FileNameFollowsTheFormat) {
    EXPECT_EQ(WithFormatExtension("PROM", false), "PROM.INT");
    EXPECT_EQ(WithFormatExtension("PROM", true), "PROM.MOT");
    // A name that already has an extension keeps it, even one that belongs to neither format.
    EXPECT_EQ(WithFormatExtension("PROM.BIN", true), "PROM.BIN");
    EXPECT_EQ(WithFormatExtension("A.B", true), "A.B");  // a "." among the last four
    EXPECT_EQ(FileNameForFormat("PROM.INT", true), "PROM.MOT");
    EXPECT_EQ(FileNameForFormat("PROM.MOT", false), "PROM.INT");
    // The old extension is matched in either case and replaced in upper case; the rest of the name
    // keeps its spelling.
    EXPECT_EQ(FileNameForFormat("prom.mot", false), "prom.INT");
    EXPECT_EQ(FileNameForFormat("PROM.MOT", true), "PROM.MOT");
    // Only .INT and .MOT are exchanged, so an extension the user chose survives a change of
    // format.
    EXPECT_EQ(FileNameForFormat("PROM.HEX", false), "PROM.HEX");
    EXPECT_EQ(FileNameForFormat(FileNameForFormat(WithFormatExtension("PROM", false), true), true),
              "PROM.MOT");
}

// With x the address ' JOB gives, 4810ANS fetches the cell at x-2, stores it where CONTEXT points
// and sets DP to x-6. The Fig boards fetch at x-4, and DP becomes x-8. The offset must fit the
// board, or the wrong cell becomes the head of the word list.
TEST(PromRules, ForgetLineByBoard) {
    EXPECT_EQ(ForgetLine("4810ANS"), "' JOB 2 - DUP @ CONTEXT @ ! 4 - DP !");
    EXPECT_EQ(ForgetLine("4810Fig"), "' JOB 4 - DUP @ CONTEXT @ ! 4 - DP !");
    EXPECT_EQ(ForgetLine("7731Fig"), "' JOB 4 - DUP @ CONTEXT @ ! 4 - DP !");
}

TEST(PromRules, ConvertSRecordLineByRecordType) {
    const QByteArray sixteen = Counting(16, 3);
    struct Case {
        QString line;
        QByteArray bytes;
        // Empty bytes together with an empty error mean a line that is passed over, such as a
        // header, a count or an S9 record.
        QString error;
    };
    const QString bad = QStringLiteral("Error: Bad S-record file, ");
    const Case cases[] = {
        {"", {}, {}},
        {"S", {}, {}},
        {"S00600004844521B", {}, {}},
        {SRecord("S1", 0x8800, sixteen), sixteen, {}},
        {SRecord("S1", 0x8800, "AB"), "AB", {}},
        {"S2140088000102", {}, bad + "address is 24 bits wide"},
        {"S31500008800", {}, bad + "address is 32 bits wide"},
        {"S5030001FB", {}, {}},
        {"S70500000000FA", {}, bad + "termination record address is 32 bits wide"},
        {"S804000000FB", {}, bad + "termination record address is 24 bits wide"},
        {"S9030000FC", {}, {}},
        {"s1138800" + QString(32, '0') + "00", {}, bad + "format unrecognised"},
        {":10880000", {}, bad + "format unrecognised"},
        {"S4", {}, bad + "format unrecognised"},
        // A count below 4 holds no data; missing or bad pairs give 0.
        {"S1038800", {}, {}},
        {"S10688000102", QByteArray("\x01\x02\x00", 3), {}},
        {"S1058800ZZ", QByteArray(2, '\0'), {}},
    };
    for (const Case& c : cases) {
        // The converter leaves count and checksum untested: S10688000102 has no checksum, yet it
        // is accepted. Its count 06 less 3 promises three data bytes, two are there, and the third
        // becomes 0. Finding such damage is left to SRecordProblem.
        const SRecordLineResult r = ConvertSRecordLine(c.line);
        EXPECT_EQ(r.bytes, c.bytes) << c.line.toStdString();
        EXPECT_EQ(r.error, c.error) << c.line.toStdString();
    }
    // Count 13 hexadecimal: 16 data bytes.
    EXPECT_EQ(ConvertSRecordLine(SRecord("S1", 0, sixteen)).bytes.size(), 16);
    EXPECT_TRUE(SRecord("S1", 0, sixteen).startsWith("S113"));
    // Data that spells "Error" is data, not a refusal.
    const SRecordLineResult spelled = ConvertSRecordLine(SRecord("S1", 0x100, "Error"));
    EXPECT_EQ(spelled.bytes, "Error");
    EXPECT_TRUE(spelled.error.isEmpty());
}

TEST(PromRules, RecordChecksFindDamagedRecords) {
    const QString good = SRecord("S1", 0x8800, Counting(16));
    EXPECT_EQ(SRecordProblem(good), "");
    EXPECT_EQ(SRecordProblem(good + "  "), "");
    EXPECT_EQ(SRecordProblem("S9030000FC"), "");
    EXPECT_EQ(SRecordProblem("S00600004B454C1D"), "");
    QString wrongSum = good;
    // The last checksum digit becomes 0, or 1 if it was 0, so it differs whatever the data.
    wrongSum[wrongSum.size() - 1] = wrongSum.at(wrongSum.size() - 1) == '0' ? '1' : '0';
    EXPECT_EQ(SRecordProblem(wrongSum), "checksum wrong");
    // One whole pair is gone: the count 13 promises 19 bytes and 18 follow.
    EXPECT_EQ(SRecordProblem(good.left(good.size() - 2)), "byte count wrong");
    // Half a pair is gone. The count no longer fits either, but the digits are judged first.
    EXPECT_EQ(SRecordProblem(good.left(good.size() - 1)), "not pairs of hexadecimal digits");
    EXPECT_EQ(SRecordProblem("?  - not found"), "not an S-record");

    EXPECT_EQ(IntelHexProblem(":10880000065351554152451C1D0001112E11F61001"), "");
    EXPECT_EQ(IntelHexProblem(":00000001FF"), "");
    // All bytes of an Intel hex record must add up to 0 in the low byte: 01+FF is 100, while 01+FE
    // leaves FF.
    EXPECT_EQ(IntelHexProblem(":00000001FE"), "checksum wrong");
    // A count of 1 needs six bytes in all: count, two of address, type, one of data and checksum.
    // Five are there.
    EXPECT_EQ(IntelHexProblem(":0188000001"), "byte count wrong");
    EXPECT_EQ(IntelHexProblem("S9030000FC"), "not an Intel hex record");
    EXPECT_EQ(RecordProblem(":00000001FF"), "");
    // The other format's rule: count to checksum must add up to FF in the low byte, and 03+FD
    // gives 00.
    EXPECT_EQ(RecordProblem("S9030000FD"), "checksum wrong");
    EXPECT_EQ(RecordProblem(""), "");
}

TEST(PromRules, FlashImageOfAFileAndItsRefusals) {
    QTemporaryDir dir;
    // 16, 16 and 40 bytes: at 8800, 8810 and 8820 they join without a gap into 72 bytes, above the
    // smallest image allowed.
    const QByteArray first = Counting(16, 1), second = Counting(16, 50), last = Counting(40, 9);
    auto write = [&dir](const char* name, const QStringList& lines) {
        const QString path = dir.path() + "/" + name;
        // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(test::WriteFileBytes(path, (lines.join("\r\n") + "\r\n").toLatin1()));
        return path;
    };
    // Header, records, an empty line and the end record: the S1 data only.
    FlashImage image = ReadFlashImage(write(
        "good.mot", {"S00600004B454C1D", SRecord("S1", 0x8800, first), "",
                     SRecord("S1", 0x8810, second), SRecord("S1", 0x8820, last), "S9030000FC"}));
    EXPECT_EQ(image.error, "");
    EXPECT_EQ(image.bytes, first + second + last);

    QString damaged = SRecord("S1", 0x8810, second);
    // Position 10 is the first digit of the second data byte, after type, count, address and one
    // byte. Here 39 becomes A9, so the line stays well formed and only its sum is wrong.
    damaged.replace(10, 1, damaged.at(10) == 'A' ? "B" : "A");
    image = ReadFlashImage(
        write("sum.mot", {SRecord("S1", 0x8800, first), damaged, SRecord("S1", 0x8820, last)}));
    EXPECT_EQ(image.error, "Error: Bad S-record file, checksum wrong in line 2");
    // A refusal gives no partial image that a caller might send.
    EXPECT_TRUE(image.bytes.isEmpty());

    // The first record ends at 880F, so 8810 must follow. The data still comes to 72 bytes, which
    // keeps the size rule out of this case.
    image = ReadFlashImage(
        write("gap.mot", {SRecord("S1", 0x8800, first), SRecord("S1", 0x8820, last + second)}));
    EXPECT_EQ(image.error,
              "Error: Bad S-record file, address 8820 does not follow on from the record before "
              "in line 2");

    // The record type is judged before count and size: the S2 line promises 20 bytes and has 19,
    // and the S1 data is only 56 bytes, yet the address width is what is reported.
    image = ReadFlashImage(write("s2.mot", {SRecord("S1", 0x8800, last + second),
                                            "S2140088000102030405060708090A0B0C0D0E0F10"}));
    EXPECT_EQ(image.error, "Error: Bad S-record file, address is 24 bits wide");

    image =
        ReadFlashImage(write("short.mot", {SRecord("S1", 0x8800, first + second + Counting(28))}));
    EXPECT_EQ(image.error,
              "Error: Bad S-record file, the image holds 60 bytes, fewer than the 61 a KEL4810F "
              "application needs");
    // One data byte more than before, 16+16+29, reaches the limit exactly. Position 60, the byte
    // ReflashStream takes out, then exists.
    image =
        ReadFlashImage(write("just.mot", {SRecord("S1", 0x8800, first + second + Counting(29))}));
    EXPECT_EQ(image.error, "");
    EXPECT_EQ(image.bytes.size(), 61);
}

TEST(PromRules, ReflashStreamKeepsThe61stByteAndSendsAnImageWithALineFeedThere) {
    const QByteArray image = Counting(100, 5);
    const QByteArray stream = ReflashStream(image);
    ASSERT_EQ(stream.size(), 101);
    // The 61st byte, 5 + 60*7 = 425 or A9, goes first, and a line feed takes its place in the
    // image. The stream is therefore one byte longer than the image.
    EXPECT_EQ(stream.at(0), image.at(60));
    QByteArray expected = image;
    expected[60] = '\x0A';
    EXPECT_EQ(stream.mid(1), expected);
}
