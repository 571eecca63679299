// The calculator on a screen whose work changes the floating-point
// environment (tests/platform/raising_screen.h): its results are its own.
#include "calc_fixture.h"
#include "tests/platform/raising_screen.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>

namespace {

class RaisingDesktop : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        SetScreen(&raising);
    }
    void TearDown() override {
        SetScreen(&screen_);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_TONEAREST);
        CalcFixture::TearDown();
    }
    RaisingScreen raising;
};

} // namespace

// The Base dialog on such a desktop: its window is shown and drawn between
// the dialog's start and the person's choice.
TEST_F(RaisingDesktop, BaseDialogShowsXInTheNewBase) {
    for (int code : {50, 53, 53, 13, 17}) // 2 5 5 ENTER ctrl
        Command(code);
    std::string shown;
    raising.inputs.push_back([] { ClickControl(GetDlgItem(FrontWindow(), 210)); });
    raising.inputs.push_back([&] {
        shown = Text(304);
        ClickControl(GetDlgItem(FrontWindow(), IDOK));
    });
    Command(111); // ctrl ÷: the Base dialog
    EXPECT_EQ(shown, " FF");
    EXPECT_EQ(Text(304), " FF");
    Command(13);
    EXPECT_EQ(State.Stack[0], 255.0L);
    EXPECT_EQ(State.Stack[1], 255.0L);
}
