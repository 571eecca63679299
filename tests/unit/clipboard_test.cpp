// Copy, paste and the paste state against the window system's clipboard.
#include "calc_fixture.h"

#include "platform/clipboard.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Shares the clipboard between the calculator window and a pretended outside program. A null text
// from outside leaves no text to paste, which is different from an empty text.
class ClipboardTest : public CalcFixture {
  protected:
    void SetText(const std::string& text) { ClipboardSetFromOutside(&text); }
    // The marker "(none)" keeps a clipboard without text apart from one that holds "".
    std::string Clip() {
        std::string t;
        return ClipboardCurrentText(t) ? t : "(none)";
    }
    // MF_ENABLED is 0, so this is true only when the item has no other state flag, such as grayed
    // or checked.
    bool MenuEnabled() { return GetMenuState(GetMenu(hwnd), 83, MF_BYCOMMAND) == MF_ENABLED; }
    // Another window holds the clipboard open.
    void Busy() { ASSERT_TRUE(OpenClipboard(reinterpret_cast<HWND>(this))); }
    // A test that stops at a failed ASSERT can leave the clipboard open, so it is closed before
    // the contents are reset; the window goes last.
    void TearDown() override {
        CloseClipboard();
        ClipboardSetFromOutside(nullptr);
        CalcFixture::TearDown();
    }
};

// Seventeen significant digits with an exponent of at least three: the 18-digit 123456789012345678
// is rounded to 1.2345678901234568E+017, while 1/3 keeps 17 digits after its leading zero.
TEST_F(ClipboardTest, CopyWritesXAsSeventeenDigits) {
    const struct {
        Real x;
        const char* text;
    } cases[] = {
        {1.0L / 3, "0.33333333333333333"},
        {-2, "-2"},
        {1E20L, "1E+020"},
        {1E-5L, "1E-005"},
        {123456789012345678.0L, "1.2345678901234568E+017"},
        {0, "0"},
        {std::numeric_limits<Real>::infinity(), "INF"},
    };
    for (auto& c : cases) {
        State.Stack[0] = c.x;
        CopyX(hwnd);
        EXPECT_EQ(Clip(), c.text);
    }
}

TEST_F(ClipboardTest, ABusyClipboardGetsNothing) {
    SetText("before");
    Busy();
    State.Stack[0] = 5;
    CopyX(hwnd);
    CloseClipboard();
    EXPECT_EQ(Clip(), "before");

    char buf[64] = "untouched";
    Busy();
    EXPECT_FALSE(ReadClipboardText(hwnd, buf, sizeof buf));
    EXPECT_STREQ(buf, "untouched");

    // The paste state stays as it was while the clipboard is busy.
    CloseClipboard();
    // Sets the starting point while the clipboard is free: "before" is still on it, so paste is
    // enabled.
    UpdatePasteState(hwnd);
    ASSERT_TRUE(Enabled(83));
    Busy();
    ClipboardSetFromOutside(nullptr); // the viewer chain is told, but cannot look
    EXPECT_TRUE(Enabled(83));
    CloseClipboard();
}

TEST_F(ClipboardTest, PasteTakesAtMostFiftyCharacters) {
    char buf[kDisplaySize];
    SetText(std::string(50, '9'));
    ASSERT_TRUE(ReadClipboardText(hwnd, buf, sizeof buf));
    EXPECT_EQ(std::string(buf), std::string(50, '9'));
    EXPECT_EQ(State.Status[S_SCRATCH], 50) << "the copy's count stays in S_SCRATCH";

    // The filler shows that a refused text of 51 characters leaves the buffer alone instead of
    // being cut to 50.
    std::memset(buf, 'Z', sizeof buf);
    SetText(std::string(51, '9'));
    EXPECT_FALSE(ReadClipboardText(hwnd, buf, sizeof buf));
    EXPECT_EQ(buf[0], 'Z');

    SetText("");
    EXPECT_TRUE(ReadClipboardText(hwnd, buf, sizeof buf));
    EXPECT_STREQ(buf, "");

    // A buffer too small for the text gets nothing rather than a part.
    SetText("12345");
    // Five characters need six bytes with the terminator, so this buffer is short by exactly one.
    char small[5];
    EXPECT_FALSE(ReadClipboardText(hwnd, small, sizeof small));
    EXPECT_FALSE(ReadClipboardText(hwnd, nullptr, 10));
}

TEST_F(ClipboardTest, PasteReadsNoBitmap) {
    char buf[kDisplaySize] = "";
    ClipboardSetFromOutside(nullptr);
    EXPECT_FALSE(ReadClipboardText(hwnd, buf, sizeof buf));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ClipboardTest, ThePasteStateFollowsTheClipboard) {
    ClipboardSetFromOutside(nullptr);
    EXPECT_FALSE(Enabled(83));
    EXPECT_FALSE(MenuEnabled());
    // No UpdatePasteState call follows the change here; the notification alone has to update both
    // the control and the menu item.
    SetText("1e3");
    EXPECT_TRUE(Enabled(83)) << "WM_DRAWCLIPBOARD reaches the main window";
    EXPECT_TRUE(MenuEnabled());
    ClipboardSetFromOutside(nullptr);
    EXPECT_FALSE(Enabled(83));
    EXPECT_FALSE(MenuEnabled());
    // Our own copy makes text available as well.
    State.Stack[0] = 2;
    CopyX(hwnd);
    UpdatePasteState(hwnd);
    EXPECT_TRUE(Enabled(83));
    EXPECT_TRUE(MenuEnabled());
}

} // namespace
