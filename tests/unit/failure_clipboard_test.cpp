// A clipboard that another program holds open, met through the keys as a
// person meets it: copy leaves the other program's text in place, paste
// leaves ' 0' and x as they were, the paste state stays as it was, and once
// the clipboard is free again everything works as before.
#include "calc_fixture.h"

#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ClipboardHeld : public CalcFixture {
  protected:
    // Another program's window, as a handle that is not ours.
    HWND Other() { return reinterpret_cast<HWND>(&other_); }
    void Hold() { ASSERT_TRUE(OpenClipboard(Other())); }
    void Release() { CloseClipboard(); }
    void TypeDigits(const char* digits) {
        for (const char* d = digits; *d; ++d)
            Command(*d); // the digit keys' codes are their characters
    }
    std::string Clip() {
        std::string t;
        return ClipboardCurrentText(t) ? t : "(none)";
    }
    void TearDown() override {
        CloseClipboard();
        ClipboardSetFromOutside(nullptr);
        CalcFixture::TearDown();
    }

    int other_ = 0;
};

TEST_F(ClipboardHeld, CopyLeavesTheOtherProgramsText) {
    std::string theirs = "their text";
    ClipboardSetFromOutside(&theirs);
    TypeDigits("25");
    Hold();
    Command(80);
    Release();
    EXPECT_EQ(Clip(), "their text");
    // The entry is untouched, as after any copy.
    EXPECT_EQ(Text(IDC_DISPLAY), " 25_");
    EXPECT_EQ(Text(IDC_LASTKEY), "copy");
    // Free again: the same key copies.
    Command(80);
    EXPECT_EQ(Clip(), "25");
}

TEST_F(ClipboardHeld, PasteLeavesZeroAndX) {
    std::string number = "7.5";
    ClipboardSetFromOutside(&number);
    State.Stack[0] = 3;
    TypeDigits("12");
    Hold();
    Command(83);
    Release();
    EXPECT_EQ(Text(IDC_DISPLAY), " 0");
    EXPECT_EQ(State.Stack[0], 3);
    EXPECT_EQ(State.Status[S_NEWNUM], 0) << "the entry goes on from the reset 0";
    Command(83);
    EXPECT_EQ(State.Stack[0], 7.5L);
    EXPECT_EQ(Text(IDC_LASTKEY), "paste");
}

TEST_F(ClipboardHeld, ThePasteStateWaitsForAFreeClipboard) {
    std::string number = "1";
    ClipboardSetFromOutside(&number);
    ASSERT_TRUE(Enabled(83));
    // The other program empties the clipboard while holding it: the chain is
    // told, but the calculator cannot look, so paste stays offered.
    Hold();
    EmptyClipboard();
    ClipboardSetFromOutside(nullptr);
    EXPECT_TRUE(Enabled(83));
    Release();
    // Pressing paste then finds nothing: ' 0', no crash, nothing typed.
    Command(83);
    EXPECT_EQ(Text(IDC_DISPLAY), " 0");
    // The next change of the clipboard brings the state up to date.
    ClipboardSetFromOutside(nullptr);
    EXPECT_FALSE(Enabled(83));
}

} // namespace
