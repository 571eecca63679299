// The setup toolkit stand-in's symbol table, as a dialog library calls it.
#include "platform/setupkit.h"

#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The toolkit is reached through free functions and its state is not held by the fixture, so what
// one test sets would still be there for the next. Every test that uses this fixture therefore
// begins and ends with a reset.
class SetupToolkit : public ::testing::Test {
  protected:
    void SetUp() override { setupkit::ResetSymbols(); }
    void TearDown() override { setupkit::ResetSymbols(); }
};

TEST_F(SetupToolkit, SymbolValueIsCutToTheBuffer) {
    // With 70 characters and a buffer of 67, the copy keeps 67 - 1 = 66 and the terminating zero.
    // A caller can tell that a value was cut when the returned length is not less than the
    // buffer's size.
    setupkit::SetSymbol("EditTextIn", std::string(70, 'p'));
    char buffer[67];
    // Filled with a byte other than zero, so that the end of the string can only have been written
    // by the call.
    std::memset(buffer, '#', sizeof buffer);
    // The full length is returned; the copy holds 66 characters and the end.
    EXPECT_EQ(CBGETSYMBOLVALUE("EditTextIn", buffer, sizeof buffer), 70);
    EXPECT_EQ(std::string(buffer), std::string(66, 'p'));

    // A shorter value in the same buffer must end at its own length: without a new zero at index 3
    // the old run of p would still follow it.
    setupkit::SetSymbol("EditFocus", "ALL");
    EXPECT_EQ(CBGETSYMBOLVALUE("EditFocus", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "ALL");
}

TEST_F(SetupToolkit, UnknownSymbolReadsEmpty) {
    // The old text shows that an unknown symbol empties the buffer and does not merely leave it as
    // it was.
    char buffer[8] = "old";
    EXPECT_EQ(CBGETSYMBOLVALUE("Nothing", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Reading a symbol must not create it.
    EXPECT_FALSE(setupkit::HasSymbol("Nothing"));
    // No buffer, or one of no size, is left alone.
    EXPECT_EQ(CBGETSYMBOLVALUE("Nothing", nullptr, 10), 0);
    // With size 0 there is no room even for the terminating zero, so the first byte must stay as
    // it is.
    buffer[0] = 'x';
    CBGETSYMBOLVALUE("Nothing", buffer, 0);
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(SetupToolkit, WritesSetSymbolsForTheScript) {
    EXPECT_TRUE(FSETSYMBOLVALUE("DLGEVENT", "CONTINUE"));
    EXPECT_EQ(setupkit::Symbol("DLGEVENT"), "CONTINUE");
    // A null value stores an empty string and does not remove the symbol. A null name is refused.
    EXPECT_TRUE(FSETSYMBOLVALUE("DLGEVENT", nullptr));
    EXPECT_TRUE(setupkit::HasSymbol("DLGEVENT"));
    EXPECT_EQ(setupkit::Symbol("DLGEVENT"), "");
    EXPECT_FALSE(FSETSYMBOLVALUE(nullptr, "x"));
}

TEST_F(SetupToolkit, FailingWritesOfOneSymbolOrOfEvery) {
    // Only the named symbol is refused, and the refused write leaves no symbol behind, not even an
    // empty one.
    setupkit::FailSymbolWrites("EditTextOut");
    EXPECT_TRUE(FSETSYMBOLVALUE("DLGEVENT", "BACK"));
    EXPECT_FALSE(FSETSYMBOLVALUE("EditTextOut", "/opt"));
    EXPECT_FALSE(setupkit::HasSymbol("EditTextOut"));

    // The star refuses every symbol written through FSETSYMBOLVALUE. DLGEVENT keeps BACK from the
    // earlier write, so a refused write does not disturb the old value.
    setupkit::FailSymbolWrites("*");
    EXPECT_FALSE(FSETSYMBOLVALUE("DLGEVENT", "EXIT"));
    EXPECT_EQ(setupkit::Symbol("DLGEVENT"), "BACK");
    // The installer's own writes do not fail.
    setupkit::SetSymbol("EditTextIn", "/opt");
    EXPECT_EQ(setupkit::Symbol("EditTextIn"), "/opt");

    setupkit::FailSymbolWrites("");
    EXPECT_TRUE(FSETSYMBOLVALUE("DLGEVENT", "EXIT"));
}

TEST_F(SetupToolkit, ListItemsCountFromOne) {
    // The three items are an ordinary one, an empty one that still counts towards the length, and
    // one longer than the buffer below.
    setupkit::SetList("ConfirmTextIn", {"first", "", std::string(1500, 'z')});
    EXPECT_EQ(USGETLISTLENGTH("ConfirmTextIn"), 3);
    char buffer[1024];
    EXPECT_EQ(CBGETLISTITEM("ConfirmTextIn", 1, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "first");
    // An empty item returns 0 just as a missing one does, so only the list's length tells the two
    // apart.
    EXPECT_EQ(CBGETLISTITEM("ConfirmTextIn", 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // As with symbols, the full length comes back while the copy is cut: 1500 returned, 1024 - 1 =
    // 1023 copied.
    EXPECT_EQ(CBGETLISTITEM("ConfirmTextIn", 3, buffer, sizeof buffer), 1500);
    EXPECT_EQ(std::strlen(buffer), 1023u);
    // Item 0 and items past the end read as empty.
    std::strcpy(buffer, "old");
    EXPECT_EQ(CBGETLISTITEM("ConfirmTextIn", 0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "old");
    EXPECT_EQ(CBGETLISTITEM("ConfirmTextIn", 4, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(SetupToolkit, UnknownListIsEmpty) {
    EXPECT_EQ(USGETLISTLENGTH("ConfirmTextIn"), 0);
    EXPECT_EQ(USGETLISTLENGTH(nullptr), 0);
    // A list set with no items has the same length as one that was never set.
    setupkit::SetList("ConfirmTextIn", {});
    EXPECT_EQ(USGETLISTLENGTH("ConfirmTextIn"), 0);
}

TEST_F(SetupToolkit, ReactivationAndHelpAreCounted) {
    EXPECT_TRUE(REACTIVATESETUPSCRIPT());
    EXPECT_EQ(setupkit::ReactivationCount(), 1);
    // No dialog is shown: help has nothing to show.
    EXPECT_EQ(HDLGSHOWHELP(), nullptr);
    EXPECT_EQ(setupkit::HelpRequestCount(), 1);
    setupkit::ResetSymbols();
    EXPECT_EQ(setupkit::ReactivationCount(), 0);
    EXPECT_EQ(setupkit::HelpRequestCount(), 0);
}

TEST_F(SetupToolkit, NoDialogWithoutALibrary) {
    std::string error;
    // The load fails because the path does not exist, and the error has to name the library.
    // Starting a dialog afterwards gives null.
    EXPECT_FALSE(setupkit::LoadDialogLibrary("/nonexistent/libinstdlgs.so", "INSTDLGS", error));
    EXPECT_NE(error.find("libinstdlgs.so"), std::string::npos) << error;
    EXPECT_EQ(setupkit::StartDialog(100, "FINFODLGPROC"), nullptr);
    EXPECT_EQ(setupkit::DialogInFront(), nullptr);
}

// A child dialog inside the frame window, with an edit box.
const DialogItemTemplate kChildItems[] = {
    {"EDIT", "", 427, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 12},
};
// The style is WS_CHILD and not WS_POPUP, so the dialog lies inside the frame and its edit box one
// level deeper.
const DialogTemplate kChildDialogs[] = {
    {300, WS_CHILD | WS_CAPTION, 10, 10, 200, 100, "Child", nullptr, 0, nullptr, 0, kChildItems, 1},
};
const ResourceTable kChildResources = {
    "SETUPTOOLKITTEST", "", kChildDialogs, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// TRUE for WM_INITDIALOG asks the dialog manager to focus the first tab stop, here edit box 427.
// FALSE for other messages leaves them to the default handling.
BOOL TakeDefaultFocus(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

TEST_F(SetupToolkit, DestroyingTheFrameTakesItsDialogsControls) {
    HWND frame = setupkit::CreateFrameWindow("Vexilo Setup");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(setupkit::FrameWindow(), frame);
    HWND dlg = CreateDialogParam(RegisterModule(&kChildResources), 300, frame, TakeDefaultFocus, 0);
    ASSERT_NE(dlg, nullptr);
    HWND edit = GetDlgItem(dlg, 427);
    EXPECT_EQ(GetParent(dlg), frame);
    EXPECT_EQ(GetFocus(), edit);

    // One call has to end all three levels: frame, dialog and edit box. The focus was in the
    // innermost one, so it must become null and not stay on a destroyed window.
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(setupkit::FrameWindow(), nullptr);
    // The frame's WM_DESTROY posted the quit message: take it, so that the
    // tests after this one start with an empty queue.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}

} // namespace
