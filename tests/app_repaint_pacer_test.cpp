// The repaint pacer: a widget changed many times a second is painted at most
// once an interval for it, what waits is painted at the end of it, and what
// the widget holds changes at once.
#include "gui/common/RepaintPacer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

namespace kel::gui {
namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct PacerFixture : ::testing::Test {
    QLabel label;
    PaintCounter counter;
    qint64 clock = 5000;
    RepaintPacer* pacer = nullptr;

    PacerFixture() {
        label.resize(200, 30);
        label.show();
        QApplication::processEvents();
        label.installEventFilter(&counter);
        pacer = new RepaintPacer(&label, 100);
        pacer->now = [this] { return clock; };
    }
    // A change of the text as the pacer's user makes it, then what the
    // event loop does with it.
    int Change(const QString& text) {
        counter.paints = 0;
        pacer->BeforeChange();
        label.setText(text);
        QApplication::processEvents();
        return counter.paints;
    }
};

TEST_F(PacerFixture, ChangesWithinTheIntervalArePaintedTogetherAtItsEnd) {
    // The first change, and one an interval later, are painted at once.
    EXPECT_GT(Change("line 1"), 0);
    EXPECT_FALSE(pacer->Waiting());
    clock += 100;
    EXPECT_GT(Change("line 2"), 0);
    EXPECT_FALSE(pacer->Waiting());

    // Two changes soon after: held, the text changed all the same.
    clock += 30;
    EXPECT_EQ(Change("line 3"), 0);
    EXPECT_TRUE(pacer->Waiting());
    EXPECT_FALSE(label.updatesEnabled());
    clock += 30;
    EXPECT_EQ(Change("line 4"), 0);
    EXPECT_EQ(label.text(), QStringLiteral("line 4"));

    // The end of the interval paints them (the pacer's timer, real time).
    counter.paints = 0;
    EXPECT_TRUE(QTest::qWaitFor([this] { return !pacer->Waiting(); }, 10000));
    QApplication::processEvents();
    EXPECT_TRUE(label.updatesEnabled());
    EXPECT_GT(counter.paints, 0);
}

TEST_F(PacerFixture, AFlushPaintsWhatWaitsAndAClockGoingBackDoesNotHold) {
    EXPECT_GT(Change("a"), 0);
    clock += 10;
    EXPECT_EQ(Change("b"), 0);
    ASSERT_TRUE(pacer->Waiting());
    counter.paints = 0;
    pacer->Flush();
    QApplication::processEvents();
    EXPECT_FALSE(pacer->Waiting());
    EXPECT_GT(counter.paints, 0);
    pacer->Flush();  // nothing waits: nothing happens
    EXPECT_TRUE(label.updatesEnabled());

    clock -= 1000;
    EXPECT_GT(Change("c"), 0);
    EXPECT_FALSE(pacer->Waiting());
}

TEST_F(PacerFixture, PaintingHeldByOthersIsLeftToThem) {
    EXPECT_GT(Change("a"), 0);
    label.setUpdatesEnabled(false);
    pacer->Flush();  // the pacer holds nothing
    EXPECT_FALSE(label.updatesEnabled());
    label.setUpdatesEnabled(true);
}

}  // namespace
}  // namespace kel::gui
