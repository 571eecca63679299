// Where the windows beside the calculator open: at its right, past the
// windows already there; where the right has no room, at its left; then
// below, then above; never over the calculator or each other.
#include "platform/qt/beside_placement.h"
#include "qt_fixture.h"

#include "calc/vexilo.h"

#include <gtest/gtest.h>

#include <QScreen>

#include <vector>

using namespace qttest;

namespace {

struct PlaceRow {
    const char* name;
    QRect owner;
    std::vector<QRect> taken;
    QRect expected;
};

const QRect kScreen(0, 0, 1024, 768);
const QSize kWindow(250, 300);

const PlaceRow kRows[] = {
    {"the first at the right", QRect(100, 50, 300, 380), {}, QRect(404, 50, 250, 300)},
    {"the second beside the first",
     QRect(100, 50, 300, 380),
     {QRect(404, 50, 250, 300)},
     QRect(658, 50, 250, 300)},
    {"near the right edge: the first at the left",
     QRect(700, 50, 300, 380),
     {},
     QRect(446, 50, 250, 300)},
    {"near the right edge: the second beside the first at the left",
     QRect(700, 50, 300, 380),
     {QRect(446, 50, 250, 300)},
     QRect(192, 50, 250, 300)},
    {"no room at either side: below",
     QRect(300, 20, 400, 380),
     {QRect(704, 20, 250, 300), QRect(46, 20, 250, 300)},
     QRect(300, 404, 250, 300)},
    {"below full too: above",
     QRect(300, 400, 400, 300),
     {QRect(704, 400, 250, 300), QRect(46, 400, 250, 300)},
     QRect(300, 96, 250, 300)},
    {"a window in the way at the right is passed",
     QRect(100, 50, 300, 380),
     {QRect(500, 200, 100, 100)},
     QRect(604, 50, 250, 300)},
    {"level with the owner, moved up to stay on the screen",
     QRect(100, 600, 300, 160),
     {},
     QRect(404, 468, 250, 300)},
};

} // namespace

TEST(BesidePlacement, TheWindowsStandBesideEachOtherAndNeverOver) {
    for (const PlaceRow& row : kRows) {
        QRect at = PlaceBesideOthers(row.owner, row.taken, kWindow, kScreen);
        EXPECT_EQ(at, row.expected) << row.name;
        EXPECT_TRUE(kScreen.contains(at)) << row.name;
        EXPECT_FALSE(at.intersects(row.owner)) << row.name;
        for (const QRect& t : row.taken)
            EXPECT_FALSE(at.intersects(t)) << row.name;
    }
}

TEST(BesidePlacement, WithNoFreePlaceTheWindowStaysOnTheScreen) {
    const QRect owner(0, 0, 1024, 768);
    QRect at = PlaceBesideOthers(owner, {}, kWindow, kScreen);
    EXPECT_TRUE(kScreen.contains(at));
    EXPECT_EQ(at.size(), kWindow);
}

// The calculator near the right edge of the screen: the stack window opens
// at its left, the tape window at the left of the stack window (or below,
// on a screen too narrow for it there).
TEST_F(QtScreenTest, TheWindowsBesideTheCalculatorNearTheRightEdgeCoverNothing) {
    ResetCalculator();
    HWND main = CreateMainWindow(VexiloInstance(), nullptr);
    ASSERT_NE(main, nullptr);
    QWidget* calculator = screen->TopOf(main);
    const QRect avail = calculator->screen()->availableGeometry();
    calculator->move(avail.right() - calculator->frameGeometry().width() - 10, avail.top() + 20);
    Pump();
    std::vector<QRect> seen = {calculator->frameGeometry()};
    for (int command : {CMD_VIEW_STACK, CMD_VIEW_TAPE}) {
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
        Pump();
    }
    for (HWND w : TopLevelWindows())
        if (w != main && w->besideOwner && IsWindowVisible(w))
            seen.push_back(screen->TopOf(w)->frameGeometry());
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(avail.contains(seen[i])) << i;
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_FALSE(seen[i].intersects(seen[j])) << i << " and " << j;
    }
    EXPECT_LT(seen[1].right(), seen[0].left()) << "the stack window at the calculator's left";
    // The tape window at the stack window's left where the screen has room
    // for it there, else below.
    if (seen[1].left() - seen[2].width() - 4 >= avail.left())
        EXPECT_LT(seen[2].right(), seen[1].left());
    else
        EXPECT_GT(seen[2].top(), seen[0].bottom());
    DestroyWindow(main);
    Pump();
}
