// The Forth colouring: the line scanner on a table of lines, the colours
// derived from the editor's, and the highlighter in a real editor window
// (its formats, the option, and an offscreen grab compared by colour).
#include "core/compiler/ConditionFilter.h"
#include "core/editor/ForthSyntax.h"
#include "core/editor/SyntaxPalette.h"
#include "gui/editor/ForthHighlighter.h"
#include "gui/editor/SyntaxColouring.h"
#include "core/base/SettingsFile.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>

using namespace kel;

namespace {

// One character per character of the line: '.' for text in the editor's own
// colours, else the kind of its span.
QString Mask(const QString& line, const QList<SyntaxSpan>& spans) {
    QString mask(line.size(), QLatin1Char('.'));
    for (const SyntaxSpan& s : spans) {
        // The letter is picked by the numeric value of the kind, so "cksndi" has to follow the
        // order of SyntaxKind: comment, conditional, string, number, defined name, include name. A
        // kind added or moved in the enum needs the same change here, because the index is not
        // checked.
        const char mark = "cksndi"[static_cast<int>(s.kind)];
        for (int i = s.start; i < s.start + s.length; ++i) {
            // A cell that already holds a letter was claimed by an earlier span. The check reports
            // it and goes on, and the later span's letter wins in the mask.
            EXPECT_EQ(mask[i], QLatin1Char('.')) << "spans overlap in " << line.toStdString();
            mask[i] = QLatin1Char(mark);
        }
    }
    return mask;
}

// Each call scans with a fresh state, so a HEX in one table row cannot change how the next row
// reads its numbers. Only the starting base can be chosen.
QString MaskOf(const QString& line, int base = 10) {
    SyntaxLineState state;
    state.base = base;
    return Mask(line, ScanForthLine(line, state));
}

}  // namespace

// Every row is scanned on its own, starting in decimal. That is why "FF" is plain in "FF 0x10 %102
// $G", yet a number after HEX in "HEX FF 1a DECIMAL FF 10", and plain again once DECIMAL has been
// read. A base change therefore acts within its own line, from the next word on.
TEST(ForthSyntax, LinesAreColouredByKind) {
    // c comment, k conditional line, s string, n number, d defined name,
    // i INCLUDE file name.
    struct Case {
        const char* line;
        const char* mask;
    } cases[] = {
        // comments, and what is no comment
        {"\\ all comment .\" no string\"", "ccccccccccccccccccccccccccc"},
        {"DUP \\ rest", "....cccccc"},
        {"A\\B 1", "....n"},
        {"( n -- n ) DUP", "cccccccccc...."},
        {"(no-comment) 2", ".............n"},
        {"( open to the end", "ccccccccccccccccc"},
        // a comment mark inside a string, a string inside a comment
        {".\" a ( b\" DUP", "sssssssss...."},
        {".\" a \\ b\" 7", "sssssssss.n"},
        {"( .\" x\" ) 10", "ccccccccc.nn"},
        {"\\ S\" y\"", "ccccccc"},
        // the string words, any case
        {"S\" abc\" TYPE", "sssssss....."},
        {"s\" abc\" TYPE", "sssssss....."},
        {"ABORT\" bad\" 3", "sssssssssss.n"},
        {".( hello) 5", "sssssssss.n"},
        {"C\" no end", "sssssssss"},
        // numbers in the base in force and with prefixes
        {"1 -5 12. 1.5 X1", "n.nn.nnn......."},
        {"$FF #10 %101 $-1A", "nnn.nnn.nnnn.nnnn"},
        {"FF 0x10 %102 $G", "..............."},
        {"HEX FF 1a DECIMAL FF 10", "....nn.nn............nn"},
        // the name after a defining word
        {": Square DUP * ;", "..dddddd........"},
        {"10 constant Ten", "nn..........ddd"},
        {"VARIABLE count", ".........ddddd"},
        {"CREATE table 1 , 2 ,", ".......ddddd.n...n.."},
        {"0 VALUE x  DEFER Act", "n.......d........ddd"},
        {": 2DUP OVER OVER ;", "..dddd............"},
        // lines of conditional compilation, from column 1 only
        {"#IF DEBUG", "kkkkkkkkk"},
        {"#elseif TEST \\ x", "kkkkkkkkkkkkkkkk"},
        {"#ENDIF", "kkkkkk"},
        {"#CONDITION DEBUG", "kkkkkkkkkkkkkkkk"},
        {"  #IF X", "......."},
        {"#IFDEF X", "........"},
        // INCLUDE lines as the compile reads them
        {"INCLUDE utils \\ tools", "........iiiii.ccccccc"},
        {"INCLUDE  lib\\io.f ( x )", ".........iiiiiiii.ccccc"},
        {"include utils", "............."},
        {" INCLUDE utils", ".............."},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        // Checked apart from the colours, so that a miscounted mask shows up as a wrong length and
        // is not mistaken for a scanner error.
        EXPECT_EQ(line.size(), qsizetype(strlen(c.mask))) << c.line;
        EXPECT_EQ(MaskOf(line), QString::fromLatin1(c.mask)) << c.line;
    }
}

// One state object runs through successive scans, as it would through the lines of a text. The
// order of the calls matters: each expectation relies on the base that the scan before it left
// behind.
TEST(ForthSyntax, BaseCarriesFromLineToLine) {
    SyntaxLineState state;
    EXPECT_EQ(Mask("HEX", ScanForthLine("HEX", state)), "...");
    EXPECT_EQ(state.base, 16);
    // Nothing in this line sets a base. Both words count as numbers only because the previous scan
    // left 16 in the state.
    EXPECT_EQ(Mask("FF A0", ScanForthLine("FF A0", state)), "nn.nn");
    // The state has to survive being packed into one value and unpacked again, or a base set on
    // one line would be lost on the way to the next.
    EXPECT_EQ(SyntaxLineState::Decode(state.Encode()).base, 16);
    // The lower-case word switches back as well, and at once: FF on the same line is already
    // plain, while 9 is a decimal number.
    EXPECT_EQ(Mask("decimal FF 9", ScanForthLine("decimal FF 9", state)), "...........n");
    EXPECT_EQ(state.base, 10);
    // 101 is valid in base 2 and 102 is not, because of its last digit, so only the first is
    // marked.
    EXPECT_EQ(Mask("BINARY 101 102", ScanForthLine("BINARY 101 102", state)), ".......nnn....");
    // A line before any other starts in decimal.
    EXPECT_EQ(SyntaxLineState::Decode(-1).base, 10);
}

TEST(ForthSyntax, ConditionalLinesAreThoseTheFilterActsOn) {
    // Case does not matter, and text after the directive is accepted, even after #ENDIF.
    for (const char* line : {"#IF A", "#if a", "#ELSE", "#ELSEIF B", "#ENDIF x", "#condition x"})
        EXPECT_TRUE(IsConditionalLine(QString::fromLatin1(line))) << line;
    // The directive must start in the first column and end at a word boundary: #IFA and
    // #CONDITIONX are other words, a leading blank or a blank after # is enough to disqualify the
    // line, and so is an empty line.
    for (const char* line : {"#IFA", " #IF A", "#CONDITIONX", "IF", "# IF A", ""})
        EXPECT_FALSE(IsConditionalLine(QString::fromLatin1(line))) << line;
}

TEST(SyntaxPalette, ColoursStandOutOnLightAndDarkSchemes) {
    // Each pair is the foreground followed by the background. In the last pair the two are only 8
    // steps apart per channel, so a colour that stayed close to the foreground would miss the
    // minimum contrast.
    const Rgb schemes[][2] = {
        {{0, 0, 0}, {255, 255, 0}},         // the default: black on yellow
        {{255, 255, 255}, {0, 0, 0}},       // white on black
        {{0, 0, 0}, {255, 255, 255}},       // black on white
        {{200, 200, 200}, {0, 0, 128}},     // grey on navy
        {{128, 128, 128}, {120, 120, 120}}  // a foreground that hardly shows
    };
    // The order fixes the positions in the list of seen colours below: 0 is the comment, 2 the
    // string and 3 the number.
    const SyntaxKind kinds[] = {SyntaxKind::Comment,     SyntaxKind::Conditional,
                                SyntaxKind::String,      SyntaxKind::Number,
                                SyntaxKind::DefinedName, SyntaxKind::IncludeName};
    for (const auto& scheme : schemes) {
        QList<Rgb> seen;
        for (SyntaxKind kind : kinds) {
            const Rgb c = SyntaxColour(kind, scheme[0], scheme[1]);
            // Contrast is measured against the background alone. The foreground is merely an input
            // from which the colour may be derived.
            EXPECT_GE(ContrastRatio(c, scheme[1]), kSyntaxMinimumContrast)
                << "kind " << int(kind) << " on " << scheme[1].red << "," << scheme[1].green << ","
                << scheme[1].blue;
            seen.append(c);
        }
        // Comments, strings and numbers look different from each other.
        EXPECT_NE(seen[0], seen[2]);
        EXPECT_NE(seen[2], seen[3]);
        EXPECT_NE(seen[0], seen[3]);
    }
    // The two ends of the scale. Black on white gives (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // against itself gives 1.
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio({10, 20, 30}, {10, 20, 30}), 1.0, 0.001);
}

namespace {

class SyntaxWindowTest : public test::EditorFixture {
protected:
    // The base set-up has to run first because it provides the workspace used here. Colouring is
    // installed before a test opens its first window.
    void SetUp() override {
        EditorFixture::SetUp();
        gui::InstallSyntaxColouring(*workspace);
    }
};

// The format the highlighter gave the character at `column` of `line`.
QTextCharFormat FormatAt(gui::EditorWindow* w, int line, int column) {
    // Lines and columns count from 0. The line must exist, since an invalid block has no layout to
    // ask.
    const QTextBlock block = w->text()->document()->findBlockByNumber(line);
    // Highlighting lives in the layout's extra formats, not in the character formats of the
    // document, so a text cursor's charFormat() would not show it.
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length) return r.format;
    // An empty format means that no range covers the character, which is how the tests recognise
    // uncoloured text.
    return {};
}

const char* const kSample[] = {
    "\\ sample file",
    ": Square ( n -- n*n ) DUP * ;",
    ".\" a \\ b\" 255 $FF",
    "INCLUDE utils",
};

QString SampleText() {
    QStringList lines;
    for (const char* l : kSample) lines << QString::fromLatin1(l);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

TEST_F(SyntaxWindowTest, WindowTextGetsTheFormatsOfItsKinds) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText(SampleText());
    // Lets queued work run before the formats are read, as highlighting may be waiting for the
    // event loop.
    QApplication::processEvents();
    gui::ForthHighlighter* h = gui::HighlighterOf(*w);
    ASSERT_NE(h, nullptr);
    auto colourAt = [&](int line, int column) {
        return FormatAt(w, line, column).foreground().color();
    };
    EXPECT_EQ(colourAt(0, 3), h->FormatOf(SyntaxKind::Comment).foreground().color());
    EXPECT_EQ(colourAt(1, 3), h->FormatOf(SyntaxKind::DefinedName).foreground().color());
    EXPECT_EQ(colourAt(1, 10), h->FormatOf(SyntaxKind::Comment).foreground().color());
    // Column 5 is the backslash inside the string, the character that would start a comment if the
    // scanner did not know it was in one.
    EXPECT_EQ(colourAt(2, 5), h->FormatOf(SyntaxKind::String).foreground().color());
    EXPECT_EQ(colourAt(2, 11), h->FormatOf(SyntaxKind::Number).foreground().color());
    EXPECT_TRUE(FormatAt(w, 3, 9).fontUnderline());
    // A plain word must carry no foreground at all, not merely one equal to the text colour;
    // otherwise it would not follow a change of the editor's colours.
    EXPECT_FALSE(FormatAt(w, 1, 23).hasProperty(QTextFormat::ForegroundBrush));  // DUP
    // Colouring is no change of the text.
    EXPECT_FALSE(w->changed());

    // A typed line is coloured as it is typed.
    w->SetSelection(w->TextLength(), 0);
    Type(w, QStringLiteral("\r10 CONSTANT Ten"));
    EXPECT_EQ(colourAt(4, 13), h->FormatOf(SyntaxKind::DefinedName).foreground().color());
}

TEST_F(SyntaxWindowTest, OptionTurnsColouringOffAndOnForEveryWindowAndIsKept) {
    gui::EditorWindow* a = NewWindow();
    gui::EditorWindow* b = NewWindow();
    a->LoadText(SampleText());
    QApplication::processEvents();
    QAction* item = a->action("mnuOSyntax");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    // Proves that there is colour to lose. Without it, the check for an empty format after
    // switching off could pass on a text that was never coloured.
    ASSERT_FALSE(FormatAt(a, 0, 3).isEmpty());

    item->trigger();
    EXPECT_EQ(program().settings.SyntaxColours, "OFF");
    // Off means that the highlighter is gone, not that it stays with empty formats. One window's
    // menu item acts on both windows.
    EXPECT_EQ(gui::HighlighterOf(*a), nullptr);
    EXPECT_EQ(gui::HighlighterOf(*b), nullptr);
    EXPECT_FALSE(b->action("mnuOSyntax")->isChecked());
    EXPECT_TRUE(FormatAt(a, 0, 3).isEmpty());
    EXPECT_FALSE(a->changed());
    Settings stored;
    // Read back from the file into a fresh object, which shows that the choice is stored when the
    // item is used and not at program exit.
    ReadSettings(stored, program().SettingsFilePath());
    EXPECT_EQ(stored.SyntaxColours, "OFF");
    // A window opened while it is off has no colours either.
    gui::EditorWindow* c = NewWindow();
    EXPECT_EQ(gui::HighlighterOf(*c), nullptr);
    EXPECT_FALSE(c->action("mnuOSyntax")->isChecked());

    // Switched on from a different window than the one that switched it off, so the item must
    // toggle one shared setting. Window c, opened while it was off, gains a highlighter too.
    b->action("mnuOSyntax")->trigger();
    EXPECT_EQ(program().settings.SyntaxColours, "ON");
    EXPECT_NE(gui::HighlighterOf(*a), nullptr);
    EXPECT_NE(gui::HighlighterOf(*c), nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(FormatAt(a, 0, 3).isEmpty());
}

TEST_F(SyntaxWindowTest, ColoursFollowTheEditorColours) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText(SampleText());
    QApplication::processEvents();
    const QColor before = FormatAt(w, 0, 3).foreground().color();
    program().settings.EditorBackground = {"0", "0", "0"};
    program().settings.EditorForeground = {"255", "255", "255"};
    // Writing the settings fields alone does not recolour an open window; this call takes the new
    // values over.
    w->ApplyColours();
    QApplication::processEvents();
    const QColor after = FormatAt(w, 0, 3).foreground().color();
    EXPECT_NE(before, after);
    // The black here repeats the background set above, and the two must be changed together.
    EXPECT_GE(ContrastRatio({after.red(), after.green(), after.blue()}, {0, 0, 0}),
              kSyntaxMinimumContrast);
}

namespace {

// The pixel of a character's cell that differs most from the background:
// the ink the character is drawn in.
QColor InkOfCell(const QImage& image, const QRect& cell, const QColor& background) {
    // If no pixel differs, the background itself is returned, which the caller takes as a sign
    // that nothing was drawn.
    QColor ink = background;
    int best = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // A cell worked out from cursor positions can reach past the grabbed image, and
            // pixelColor() must not be asked for such a point.
            if (!image.rect().contains(x, y)) continue;
            const QColor p = image.pixelColor(x, y);
            const int d = std::abs(p.red() - background.red()) +
                          std::abs(p.green() - background.green()) +
                          std::abs(p.blue() - background.blue());
            // Smoothed glyph edges are blends of ink and background, so the pixel farthest from
            // the background comes nearest to the pure ink. Among equals the first one found
            // stays.
            if (d > best) {
                best = d;
                ink = p;
            }
        }
    return ink;
}

int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

}  // namespace

TEST_F(SyntaxWindowTest, OffscreenGrabShowsEachKindInItsColour) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText(SampleText());
    QApplication::processEvents();
    gui::ForthHighlighter* h = gui::HighlighterOf(*w);
    ASSERT_NE(h, nullptr);
    gui::SourceTextEdit* text = w->text();
    const QColor background = text->palette().color(QPalette::Base);
    const QColor plain = text->palette().color(QPalette::Text);
    // The image is measured in device pixels, while cursorRect() answers in the viewport's logical
    // ones; the ratio below converts between them.
    const QImage image = text->viewport()->grab().toImage();
    ASSERT_FALSE(image.isNull());

    // Known characters of the sample and the colour each must be drawn in.
    struct Probe {
        int line, column;
        QColor expected;
        const char* what;
    } probes[] = {
        {0, 2, h->FormatOf(SyntaxKind::Comment).foreground().color(), "comment"},
        {1, 3, h->FormatOf(SyntaxKind::DefinedName).foreground().color(), "defined name"},
        {1, 11, h->FormatOf(SyntaxKind::Comment).foreground().color(), "stack comment"},
        {1, 23, plain, "plain word"},
        {2, 3, h->FormatOf(SyntaxKind::String).foreground().color(), "string"},
        {2, 11, h->FormatOf(SyntaxKind::Number).foreground().color(), "number"},
        {3, 9, h->FormatOf(SyntaxKind::IncludeName).foreground().color(), "include name"},
    };
    const QList<QColor> all = {plain,
                               h->FormatOf(SyntaxKind::Comment).foreground().color(),
                               h->FormatOf(SyntaxKind::DefinedName).foreground().color(),
                               h->FormatOf(SyntaxKind::String).foreground().color(),
                               h->FormatOf(SyntaxKind::Number).foreground().color(),
                               h->FormatOf(SyntaxKind::IncludeName).foreground().color()};
    const qreal ratio = text->viewport()->devicePixelRatioF();
    for (const Probe& p : probes) {
        const QTextBlock block = text->document()->findBlockByNumber(p.line);
        // A cursor of the test's own, so moving it leaves the caret of the editor where it was.
        QTextCursor c(block);
        c.setPosition(block.position() + p.column);
        const QRect left = text->cursorRect(c);
        c.setPosition(block.position() + p.column + 1);
        const QRect right = text->cursorRect(c);
        // The cell spans from the caret position before the character to the one after it. One
        // pixel is trimmed on either side to keep out a neighbour's edge.
        const QRect cell(QPoint(int(left.left() * ratio) + 1, int(left.top() * ratio)),
                         QPoint(int(right.left() * ratio) - 1, int(left.bottom() * ratio)));
        const QColor ink = InkOfCell(image, cell, background);
        // Fatal, because distances measured from the bare background would say nothing about the
        // ink.
        ASSERT_NE(ink, background) << p.what << ": nothing drawn";
        // The ink is nearer to its own colour than to that of any other kind.
        const int own = Distance(ink, p.expected);
        for (const QColor& other : all) {
            // Kinds that share a colour cannot be told apart, so a colour equal to the expected
            // one is left out of the comparison.
            if (other != p.expected) {
                EXPECT_LT(own, Distance(ink, other))
                    << p.what << " drawn in " << ink.name().toStdString() << ", expected "
                    << p.expected.name().toStdString() << ", near " << other.name().toStdString();
            }
        }
    }
}
