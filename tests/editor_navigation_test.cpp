// Finding one's way in an editor window: the status bar texts, Go to line,
// the line-number gutter and its option, the line ends of a loaded file.
#include "core/base/SettingsFile.h"
#include "core/editor/CaretStatus.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorNavigation.h"
#include "gui/editor/LineNumberGutter.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTextBlock>

using namespace kel;

TEST(CaretStatus, TextsCountFromOne) {
    EXPECT_EQ(CaretPositionText(0, 0), "Line 1, Col 1");
    EXPECT_EQ(CaretPositionText(41, 79), "Line 42, Col 80");
    EXPECT_EQ(LineWidthText(0), "0/80");
    EXPECT_EQ(LineWidthText(81), "81/80");
    EXPECT_EQ(LineEndsText(LineEndKind::CrLf), "CR LF");
    EXPECT_EQ(LineEndsText(LineEndKind::Lf), "LF");
    EXPECT_EQ(LineEndsText(LineEndKind::Cr), "CR");
    EXPECT_EQ(LineEndsText(LineEndKind::Mixed), "Mixed line ends");
    EXPECT_EQ(LineEndsText(LineEndKind::None), "CR LF");  // how it will be saved
}

// The typed number counts from one, the target from zero. A number past the end is pulled back to
// the last line: "11" of 10 lines gives 9. Nothing is pulled up from below, so "0" and "-3" have
// no target. "99999999999" is too big for a 32-bit int and must still land on the last line, index
// 2 of 3. An empty text of 0 lines has no target even for "1".
TEST(CaretStatus, GoToLineTargets) {
    struct Case {
        const char* typed;
        int lines;
        int expected;  // -1: no target
    } cases[] = {
        {"1", 10, 0},          {"10", 10, 9},  {" 7 ", 10, 6},  {"11", 10, 9},
        {"99999999999", 3, 2}, {"0", 10, -1},  {"-3", 10, -1},  {"", 10, -1},
        {"x", 10, -1},         {"3x", 10, -1}, {"2.5", 10, -1}, {"1", 0, -1},
    };
    for (const Case& c : cases) {
        // Folding "no target" into -1 is unambiguous, since a real target is a line index from 0
        // up.
        const std::optional<int> target = GoToLineTarget(QString::fromLatin1(c.typed), c.lines);
        EXPECT_EQ(target.value_or(-1), c.expected) << "'" << c.typed << "' of " << c.lines;
    }
}

// A CR directly before an LF is one line end, so "\r\n" is CrLf and not Mixed, while "\n\r" is an
// LF followed by a lone CR and so Mixed. A last line without an end has no say: "a\nb\nc" is still
// Lf.
TEST(CaretStatus, LineEndsOfFileBytes) {
    struct Case {
        QByteArray bytes;
        LineEndKind kind;
    } cases[] = {
        {"", LineEndKind::None},           {"one line", LineEndKind::None},
        {"a\r\nb\r\n", LineEndKind::CrLf}, {"a\nb\nc", LineEndKind::Lf},
        {"a\rb\r", LineEndKind::Cr},       {"a\r\nb\nc", LineEndKind::Mixed},
        {"a\n\r", LineEndKind::Mixed},     {"\r\n", LineEndKind::CrLf},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectLineEnds(c.bytes), c.kind) << c.bytes.toStdString();
}

namespace {

class NavigationTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // Navigation is installed before a test opens its first window, so the windows of these
        // tests are made with it in place.
        navigation = &gui::EditorNavigation::Install(*workspace);
        // Stands in for the input box so that no dialog waits for a user. It notes what was asked
        // and returns `answer` as it is at the moment of the call, so a test sets `answer` before
        // it triggers the command.
        navigation->inputBox = [this](QWidget*, const QString& title, const QString& prompt,
                                      const QString& initial) -> std::optional<QString> {
            asked << title + "|" + prompt + "|" + initial;
            return answer;
        };
    }
    QString Label(gui::EditorWindow* w, const char* name) {
        auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Counts from 0, one less than the line the status bar shows.
    int CaretLine(gui::EditorWindow* w) { return w->text()->textCursor().blockNumber(); }
    // The lines are joined without a line end after the last one. A trailing CR LF would add an
    // empty line, and the prompt would then read "1 to 51" for Lines(50).
    QString Lines(int n) {
        QStringList lines;
        for (int i = 1; i <= n; ++i) lines << QStringLiteral("line %1").arg(i);
        return lines.join("\r\n");
    }

    gui::EditorNavigation* navigation = nullptr;
    // Empty means the box was cancelled, which is also the state each test starts in.
    std::optional<QString> answer;
    QStringList asked;
};

}  // namespace

TEST_F(NavigationTest, GoToLineMovesTheCaretToTheTypedLine) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText(Lines(50));
    ASSERT_TRUE(w->action("mnuEGoToLine")->isEnabled());
    answer = QStringLiteral("42");
    // The first jump goes through Ctrl+G, the later ones trigger the action directly, so both ways
    // to the command are covered.
    Key(w, Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1);
    // The box is prefilled with the caret's line: 1 here, and 42 at the next call because the
    // caret has moved there.
    EXPECT_EQ(asked[0], "Go to line|Line number (1 to 50):|1");
    EXPECT_EQ(CaretLine(w), 41);
    EXPECT_EQ(w->text()->textCursor().positionInBlock(), 0);
    EXPECT_EQ(Label(w, "lblCaret"), "Line 42, Col 1");
    // The line is in view.
    const QRect caret = w->text()->cursorRect();
    EXPECT_TRUE(w->text()->viewport()->rect().contains(caret.center()));

    answer = QStringLiteral("500");  // past the end: the last line
    w->action("mnuEGoToLine")->trigger();
    EXPECT_EQ(asked.last(), "Go to line|Line number (1 to 50):|42");
    EXPECT_EQ(CaretLine(w), 49);
    // Neither text yields a target, so the caret has to stay on index 49, where the jump past the
    // end left it.
    for (const char* typed : {"0", "abc"}) {
        answer = QString::fromLatin1(typed);
        w->action("mnuEGoToLine")->trigger();
        EXPECT_EQ(CaretLine(w), 49) << typed;
    }
    answer.reset();  // cancelled
    w->action("mnuEGoToLine")->trigger();
    EXPECT_EQ(CaretLine(w), 49);
    // Neither loading the text nor moving the caret may count as an edit.
    EXPECT_FALSE(w->changed());
}

TEST_F(NavigationTest, StatusBarFollowsTheCaretAndItsLine) {
    gui::EditorWindow* w = NewWindow();
    EXPECT_EQ(Label(w, "lblCaret"), "Line 1, Col 1");
    EXPECT_EQ(Label(w, "lblLineWidth"), "0/80");
    EXPECT_EQ(Label(w, "lblLineEnds"), "CR LF");
    Type(w, QStringLiteral(": SQ DUP * ;"));
    // Twelve characters were typed, so the caret stands at offset 12 and shows as column 13, while
    // the width is 12.
    EXPECT_EQ(Label(w, "lblCaret"), "Line 1, Col 13");
    EXPECT_EQ(Label(w, "lblLineWidth"), "12/80");
    Key(w, Qt::Key_Home);
    EXPECT_EQ(Label(w, "lblCaret"), "Line 1, Col 1");
    // The width belongs to the whole line, not to the part before the caret, so Home leaves it
    // alone.
    EXPECT_EQ(Label(w, "lblLineWidth"), "12/80");
    // Without End the Return would split the line at its start, and "abc" would land before the
    // old text, giving a width of 15.
    Key(w, Qt::Key_End);
    Key(w, Qt::Key_Return);
    Type(w, QStringLiteral("abc"));
    EXPECT_EQ(Label(w, "lblCaret"), "Line 2, Col 4");
    EXPECT_EQ(Label(w, "lblLineWidth"), "3/80");
}

TEST_F(NavigationTest, StatusBarShowsTheLineEndsOfTheLoadedFileUntilSaved) {
    const QString path = home.path() + "/UNIX.KEL";
    {
        // Opened without the Text flag, so the LF bytes reach the disk unchanged on every
        // platform. The enclosing block ends before the load, and the destructor of `f` closes the
        // file and flushes it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\\ lf file\nDUP\n");
    }
    QString name = path;
    gui::EditorWindow* w = gui::LoadSourceFile(*workspace, name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Label(w, "lblLineEnds"), "LF");
    ASSERT_TRUE(gui::SaveSourceFile(*workspace, w->caption(), w->slot(), false));
    // The text was not edited in between, so the save alone has to switch the label.
    EXPECT_EQ(Label(w, "lblLineEnds"), "CR LF");
}

TEST_F(NavigationTest, LineNumbersAreShownAndTheOptionHidesThem) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText(Lines(12000));
    QApplication::processEvents();
    auto* gutter = w->text()->findChild<gui::LineNumberGutter*>();
    ASSERT_NE(gutter, nullptr);
    EXPECT_TRUE(gutter->isVisible());
    QAction* item = w->action("mnuOLineNumbers");
    EXPECT_TRUE(item->isChecked());
    // Five digits for 12000 lines, and room for them left of the text.
    const int digit = QFontMetrics(w->text()->font()).horizontalAdvance(QLatin1Char('9'));
    // Five digit widths for the number 12000 and two more as room around it.
    EXPECT_EQ(w->text()->GutterWidth(), digit * 7);
    EXPECT_EQ(gutter->width(), digit * 7);

    item->trigger();
    EXPECT_EQ(program().settings.LineNumbers, "OFF");
    // Asks for the object, not its visibility: a gutter that was merely hidden would still be
    // found. No events are processed first, so it must be gone when the trigger returns.
    EXPECT_EQ(w->text()->findChild<gui::LineNumberGutter*>(), nullptr);
    EXPECT_EQ(w->text()->GutterWidth(), 0);
    EXPECT_FALSE(item->isChecked());
    Settings stored;
    // Reads the file back, which shows that the trigger also stored the option and did not just
    // change it in memory.
    ReadSettings(stored, program().SettingsFilePath());
    EXPECT_EQ(stored.LineNumbers, "OFF");
    gui::EditorWindow* other = NewWindow();
    EXPECT_EQ(other->text()->findChild<gui::LineNumberGutter*>(), nullptr);

    // Triggered in the second window but checked in the first as well, as the option holds for all
    // open windows.
    other->action("mnuOLineNumbers")->trigger();
    EXPECT_NE(w->text()->findChild<gui::LineNumberGutter*>(), nullptr);
    EXPECT_GT(other->text()->GutterWidth(), 0);
}

TEST_F(NavigationTest, GutterDrawsTheNumbersOfTheLinesInView) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText(Lines(300));
    // Jumps deep into the 300 lines, so the gutter is tested on a scrolled text and not on its
    // first lines.
    gui::EditorNavigation::GoToLine(*w, 199);
    QApplication::processEvents();
    auto* gutter = w->text()->findChild<gui::LineNumberGutter*>();
    ASSERT_NE(gutter, nullptr);
    const QImage image = gutter->grab().toImage();
    // Ink in the gutter beside the caret's line, none where there is no line.
    const QRect caret = w->text()->cursorRect();
    // The grabbed image is in device pixels, the caret rectangle in logical ones. At a ratio of 2,
    // a caret top of 30 is image row 60.
    const qreal ratio = gutter->devicePixelRatioF();
    // The pixel near the left edge, at the caret's height, is taken as the gutter's fill. The
    // caret's y is used unchanged, which relies on gutter and text viewport starting at the same
    // height.
    const QColor fill = image.pixelColor(1, int(caret.center().y() * ratio));
    bool ink = false;
    for (int x = 0; x < image.width(); ++x)
        for (int y = int(caret.top() * ratio); y < int(caret.bottom() * ratio); ++y)
            if (image.pixelColor(x, y) != fill) ink = true;
    // One pixel unlike the fill is enough. This shows that something is drawn beside the line, not
    // which number it is.
    EXPECT_TRUE(ink);
}
